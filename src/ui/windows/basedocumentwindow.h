#pragma once
// The document window of data objects that have no window of their own: it
// hosts one editor pane and keeps the pane's object in an XML file, with
// Save, Save As, the file name in the title and a save question on closing.
// The pane holds the file; the window reads and writes it through the pane.
#include "model/editinghooks.h"
#include "ui/windows/basecontainerclass.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QPointer>

class BaseDocumentWindow : public ModifiedDotWindowClass, public EditingDocumentWindow
{
    Q_OBJECT
public:
    explicit BaseDocumentWindow(QWidget *parent = nullptr);

    // The hosted pane; without one a neutral stand-in after a report.
    BaseContainerClass *mContainer();
    void setMContainer(BaseContainerClass *pane) { pContainer = pane; }
    // The file being edited (the pane's); null while the document is unnamed.
    FolderItemPtr mFile();
    void setMFile(const FolderItemPtr &file);

    void EmbedContainer(BaseContainerClass *pane);
    // Sets the pane up from a file or an object; at least one must be given.
    void Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj);
    // Saves, asking for a name when the document has none. True when written.
    bool WriteFile();
    // Saves under a new name; a failed or cancelled save keeps the old file.
    bool WriteFileAs();
    // Asks for a new file name, offering one; null when cancelled or not to
    // be replaced.
    FolderItemPtr PromptForFileName(const QString &offered = QStringLiteral("Untitled.xml"));
    QString SaveMessageText();

    bool MenuAction(const QString &itemName) override;
    virtual bool _FileSave_Action();
    virtual bool _FileSaveAs_Action();

    void ShowWindow() override;
    FolderItemPtr shownFile() const override { return pContainer ? pContainer->Call_mFile_Get() : nullptr; }

protected:
    bool EnableUndo() override;
    bool EnableRedo() override;
    void EnableMenuItems() override;
    bool CancelClose() override;
    bool IsEditingData(const Variant &data) override;
    int GetToolbarHeight() override;

private:
    // The save folder's child of that name, cleaned; null when unusable or
    // not to be replaced.
    FolderItemPtr fixedChild(const QString &name);
    // Writes the pane's object to the file it has; False without one.
    bool writeNamedFile();

    QPointer<BaseContainerClass> pContainer;
};
