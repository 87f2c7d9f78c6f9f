#pragma once
// The dialog that edits a data object for a requester: one editor pane above
// an OK/Cancel strip. OK and Apply hand the pane's object back through the
// requester's reply token (Apply keeps the dialog open); Cancel hands back
// nothing. Not modal: the requester goes on and hears the answer later.
#include "model/editinghooks.h"
#include "model/vl_datanotifier.h"
#include "ui/windows/basecontainerclass.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QPointer>

class OK_Cancel_Container;

class BaseDialogWindow : public ModifiedDotWindowClass, public EditingDialogWindow
{
    Q_OBJECT
public:
    explicit BaseDialogWindow(QWidget *parent = nullptr);

    BaseContainerClass *mContainer();
    void setMContainer(BaseContainerClass *pane) { pContainer = pane; }
    DataNotifierPtr mDataNotifier;
    QPointer<OK_Cancel_Container> mOkayCancelContainer;

    void EmbedContainer(BaseContainerClass *pane);
    // Adds the strip, keeps the token and sets the pane up with the object.
    void SetupWindow(const DataNotifierPtr &notifier, const BaseXMLObjPtr &obj);

    void ShowWindow() override;

protected:
    void OK_Cancel_Pressed(const QString &button) override;
    bool IsEditingData(const Variant &data) override;
    bool EnableUndo() override;
    bool EnableRedo() override;

private:
    QPointer<BaseContainerClass> pContainer;
};
