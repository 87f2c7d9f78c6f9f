#pragma once
// The window of one note document: it owns the root note, the file and its
// header, reads and writes the note file, answers Save and Save As and asks
// before a changed document closes. The notes pane inside edits the tree.
// A file that fails to read leaves the window open, "Untitled", without a
// tree and without Save.
#include "model/generalinfoclass.h"
#include "notes/noteclass.h"
#include "ui/windows/modifieddotwindowclass.h"

class Notes_Container;

class NoteW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    // A new, empty document.
    NoteW();
    // The document of a note file.
    explicit NoteW(const FolderItemPtr &file);

    NoteClassPtr myNoteData;
    FolderItemPtr myFile;
    Notes_Container *myContainer = nullptr;
    GeneralinfoPtr myGeneralInfo;

    bool ReadFile();
    bool WriteFile();
    virtual bool _FileSave_Action();
    virtual bool _FileSaveAs_Action();

    FolderItemPtr shownFile() const override { return myFile; }
    bool MenuAction(const QString &itemName) override;
    void MenuEnable() override;

protected:
    bool CancelClose() override;
    void EnableMenuItems() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    // The file a typed name stands for in the notes folder, the prompt
    // offering a name; nil when none.
    FolderItemPtr promptedFile(bool closing, const QString &offered);
};
