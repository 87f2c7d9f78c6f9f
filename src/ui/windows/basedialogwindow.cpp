/*
 * Runs one editor pane and its button strip around a reply token. EmbedContainer comes first,
 * since SetupWindow adds the strip to the layout that embedding provides and passes the object to
 * the pane. A button press then arrives in OK_Cancel_Pressed, which fills the token from the pane
 * and sends it, or drops it. Undo and redo are answered by the pane.
 */
#include "ui/windows/basedialogwindow.h"

#include "ui/controls/ok_cancel_container.h"
#include "ui/windows/embeddedpane.h"

#include <QLayout>

BaseDialogWindow::BaseDialogWindow(QWidget *parent)
    : ModifiedDotWindowClass(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    SetTitle(QStringLiteral("Untitled"));
    resize(533, 400);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
}

BaseContainerClass *BaseDialogWindow::mContainer()
{
    return pContainer ? pContainer.data() : EmbeddedPane::MissingPane();
}

void BaseDialogWindow::EmbedContainer(BaseContainerClass *pane)
{
    if (!pane)
        return;
    pContainer = pane;
    EmbeddedPane::Embed(this, pane);
}

void BaseDialogWindow::SetupWindow(const DataNotifierPtr &notifier, const BaseXMLObjPtr &obj)
{
    // The strip docks itself below the pane; the layout keeps the pane above
    // it on every resize.
    auto *strip = new OK_Cancel_Container(mContainer(), this, true);
    strip->setFixedHeight(OK_Cancel_Container::kHeight);
    if (QLayout *content = layout())
        content->addWidget(strip);
    mOkayCancelContainer = strip;
    mDataNotifier = notifier;
    mContainer()->Call_Setup_FromDataNotifier(notifier, obj);
}

void BaseDialogWindow::OK_Cancel_Pressed(const QString &button)
{
    const bool ok = button == QLatin1String("OK");
    if (ok || button == QLatin1String("Apply")) {
        // Apply leaves the token in place, so a later Apply or OK sends the pane's newer state
        // through it. Without a token nothing is sent, yet OK still closes.
        if (const DataNotifierPtr token = mDataNotifier) {
            token->myData = Variant(mContainer()->Call_GetBaseXMLObj());
            token->Return_To_Sender(nullptr);
        }
    } else if (button == QLatin1String("Cancel")) {
        mDataNotifier = nullptr;
    }
    if (ok || button == QLatin1String("Cancel"))
        close();
}

bool BaseDialogWindow::IsEditingData(const Variant &data)
{
    if (!mDataNotifier || !pContainer)
        return false;
    const Variant &origin = mDataNotifier->mOriginObjectRef;
    // An object is edited only by the dialog of that very object.
    if (origin.isObject() || data.isObject())
        return origin.isSameAs(data);
    // Plain values match by equality: a dialog opened for the number 5 also answers True for
    // another 5.
    return origin == data;
}

bool BaseDialogWindow::EnableUndo()
{
    return mContainer()->Call_EnableUndo();
}

bool BaseDialogWindow::EnableRedo()
{
    return mContainer()->Call_EnableRedo();
}

void BaseDialogWindow::ShowWindow()
{
    showInFront();
}
