#pragma once
// The base of the editor panes that either generic window can host: the
// document window (which keeps the pane's object in a file) and the dialog
// window (which hands it back to a requester). The host sets mWindow when it
// embeds the pane; the host, the reply token and the pane's own code ask the
// concrete pane through the Call_ operations, each of which answers a
// neutral value ("", nil, 0, False, nothing) when the pane does not answer.
#include "model/basexmlobj.h"
#include "platform/folderitem.h"

#include <QPointer>
#include <QWidget>

class ModifiedDotWindowClass;

class BaseContainerClass : public QWidget
{
    Q_OBJECT
public:
    explicit BaseContainerClass(QWidget *parent = nullptr);

    // The window that hosts the pane; null until it is embedded.
    QPointer<ModifiedDotWindowClass> mWindow;

    QString Call_GetWindowTitle() { return GetWindowTitle(); }
    QString Call_GetDocumentTypeName() { return GetDocumentTypeName(); }
    void Call_Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj) { Setup_FromFolderItem(file, obj); }
    void Call_Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
    {
        Setup_FromDataNotifier(token, obj);
    }
    bool Call_EnableRedo() { return EnableRedo(); }
    bool Call_EnableUndo() { return EnableUndo(); }
    BaseXMLObjPtr Call_GetBaseXMLObj() { return GetBaseXMLObj(); }
    void Call_WriteFile_POST() { WriteFile_POST(); }
    FolderItemPtr Call_GetSaveFolder() { return GetSaveFolder(); }
    void Call_mFile_Set(const FolderItemPtr &file) { mFile_Set(file); }
    FolderItemPtr Call_mFile_Get() { return mFile_Get(); }
    int Call_GetToolbarHeight() { return GetToolbarHeight(); }
    bool Call_FileWasRead() { return FileWasRead(); }
    void Call_DataAvailable(const DataNotifierPtr &token) { DataAvailable(token); }
    void Call_EnableMenuItems() { EnableMenuItems(); }

protected:
    // The title prefix ("Script Editor: "), to which the file name is added.
    virtual QString GetWindowTitle() { return QString(); }
    // The document type in the name prompt ("Script").
    virtual QString GetDocumentTypeName() { return QString(); }
    virtual void Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj)
    {
        Q_UNUSED(file);
        Q_UNUSED(obj);
    }
    virtual void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
    {
        Q_UNUSED(token);
        Q_UNUSED(obj);
    }
    // True: the pane has set Edit > Redo (Undo) itself.
    virtual bool EnableRedo() { return false; }
    virtual bool EnableUndo() { return false; }
    // The object being edited, brought up to date with the pane's controls.
    virtual BaseXMLObjPtr GetBaseXMLObj() { return nullptr; }
    virtual void WriteFile_POST() {}
    // Where a file the user names is made.
    virtual FolderItemPtr GetSaveFolder() { return nullptr; }
    virtual void mFile_Set(const FolderItemPtr &file) { Q_UNUSED(file); }
    virtual FolderItemPtr mFile_Get() { return nullptr; }
    virtual int GetToolbarHeight() { return 0; }
    // False after a set-up whose file could not be read: the host then keeps
    // no file, so a save asks for a name instead of overwriting that file.
    virtual bool FileWasRead() { return true; }
    virtual void DataAvailable(const DataNotifierPtr &token) { Q_UNUSED(token); }
    // The pane's own menu items (the texts of File > Save and Save As),
    // after its document window has enabled its own.
    virtual void EnableMenuItems() {}
};
