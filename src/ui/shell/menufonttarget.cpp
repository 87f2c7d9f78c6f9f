#include "ui/shell/menufonttarget.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

namespace MenuModule {

QPointer<QTextEdit> &FontTargetField()
{
    static QPointer<QTextEdit> field;
    return field;
}

QString &EF_SelFont()
{
    static QString font;
    return font;
}

void AddMenuSeparator(QMenu *menu)
{
    if (!menu)
        return;
    // No text: styles draw a separator's text beside its line.
    menu->addSeparator();
}

} // namespace MenuModule
