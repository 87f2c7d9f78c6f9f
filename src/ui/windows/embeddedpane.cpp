#include "ui/windows/embeddedpane.h"

#include "core/globalmodule.h"
#include "ui/windows/basecontainerclass.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QVBoxLayout>

namespace EmbeddedPane {

QVBoxLayout *Embed(ModifiedDotWindowClass *window, BaseContainerClass *pane)
{
    const QSize size = pane->size();
    auto *layout = qobject_cast<QVBoxLayout *>(window->layout());
    if (!layout) {
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    pane->mWindow = window;
    pane->setParent(window);
    layout->addWidget(pane, 1);
    pane->resize(size);
    // The window's menu bar, if it has one, comes on top of the pane.
    window->resize(size.width(), size.height() + window->ContentTop());
    pane->show();
    return layout;
}

BaseContainerClass *MissingPane()
{
    GlobalModule::xERROR(QStringLiteral("BaseDocumentWindow.mContainer.Get: pContainer is Nil!"));
    // Lives to the end of the program: it is handed out, never embedded.
    static BaseContainerClass *neutral = new BaseContainerClass;
    return neutral;
}

} // namespace EmbeddedPane
