/*
 * Answers the container's hooks from public fields that a test sets beforehand, and stores what
 * the hooks receive for the test to read afterwards. The setup and post-write hooks also add their
 * names to one list, so a test can check which ran and in what order.
 */
#pragma once
// An editor pane for the generic windows' tests: it edits a small data object,
// keeps its file, and records which hooks ran.
#include "model/dictionaryclass.h"
#include "ui/windows/basecontainerclass.h"

class TestPane : public BaseContainerClass
{
public:
    explicit TestPane(QSize size = QSize(400, 300))
    {
        resize(size);
        // The object is declared further down but exists already: member initialisers run before
        // the constructor's body.
        object->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("Goblin")));
    }

    std::shared_ptr<DictionaryClass> object = std::make_shared<DictionaryClass>(Variant());
    FolderItemPtr file;
    FolderItemPtr saveFolder;
    QStringList ran;
    // When false, GetBaseXMLObj returns null, as a pane without data would.
    bool givesObject = true;
    int toolbar = 0;
    DataNotifierPtr setupToken;

protected:
    QString GetWindowTitle() override { return QStringLiteral("Script Editor: "); }
    QString GetDocumentTypeName() override { return QStringLiteral("Script"); }
    void Setup_FromFolderItem(const FolderItemPtr &f, const BaseXMLObjPtr &) override
    {
        ran << QStringLiteral("Setup");
        // A null file keeps the earlier one here, whereas mFile_Set stores null.
        if (f)
            file = f;
    }
    void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &) override
    {
        ran << QStringLiteral("SetupToken");
        setupToken = token;
    }
    BaseXMLObjPtr GetBaseXMLObj() override { return givesObject ? object : nullptr; }
    void WriteFile_POST() override { ran << QStringLiteral("POST"); }
    FolderItemPtr GetSaveFolder() override { return saveFolder; }
    void mFile_Set(const FolderItemPtr &f) override { file = f; }
    FolderItemPtr mFile_Get() override { return file; }
    int GetToolbarHeight() override { return toolbar; }
};
