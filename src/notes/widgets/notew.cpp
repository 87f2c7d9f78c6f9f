/*
 * Carries one note document between its file and the pane that edits it. Opening reads the root
 * note and header first, then gives the root to the pane and fills the list. Saving goes the other
 * way: pending editor text is put into the tree, then WriteFile stores the tree with a header that
 * holds the window's current placement. Window and pane work on the same tree, so nothing else has
 * to be copied back. A new document has no file until a save gives it a name.
 */
#include "notes/widgets/notew.h"

#include "core/promptbackend.h"
#include "core/prompts.h"
#include "notes/notefile.h"
#include "notes/widgets/notes_container.h"
#include "storage/datafolders.h"
#include "ui/shell/menubar.h"
#include "ui/windows/savenames.h"
#include "ui/windows/windowinfoclass.h"

#include <QAction>

namespace {
const QString kPromptLabel = QStringLiteral("Please enter the name of the Note file.");
const QString kDefaultName = QStringLiteral("Untitled.xml");
} // namespace

NoteW::NoteW()
    : ModifiedDotWindowClass(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    build();
    SetTitle(QStringLiteral("Untitled"));
    myNoteData = NoteClass::create();
    myContainer->setMyNoteData(myNoteData);
    // This comes last, so that filling the pane can't leave a new document counted as changed.
    setModified(false);
}

NoteW::NoteW(const FolderItemPtr &file)
    : ModifiedDotWindowClass(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    build();
    SetTitle(QStringLiteral("Untitled"));
    myFile = file;
    if (!ReadFile())
        return;
    myContainer->setMyNoteData(myNoteData);
    myContainer->InitializeNoteList();
    // A file may lack a header, or its header a placement of this type; the cast then gives null
    // and the size set in build stays.
    if (myGeneralInfo)
        if (const auto placement = std::dynamic_pointer_cast<WindowInfoClass>(myGeneralInfo->WindowInfo))
            placement->SetupWindow(this);
    SetTitle(file->Name());
    setModified(false);
}

void NoteW::build()
{
    resize(766, 490);
    setMinimumSize(700, 400);
    setMaximumSize(32000, 32000);
    // The menu bar is installed first because its height decides where the pane starts.
    const int top = InstallMenuBar();
    myContainer = new Notes_Container(this);
    myContainer->move(10, 10 + top);
    SetProxyIcon(QStringLiteral("VlLt"), QStringLiteral("text"));
}

void NoteW::resizeEvent(QResizeEvent *event)
{
    ModifiedDotWindowClass::resizeEvent(event);
    // A resize can arrive before build has made the pane. The 20 is a margin of 10 on each side: a
    // window 766 wide gives a pane of 746, and neither side goes below 100.
    if (myContainer)
        myContainer->resize(std::max(100, width() - 20), std::max(100, height() - 20 - ContentTop()));
}

// The tree and header are replaced only after a root was read, so a failed read leaves both as
// they were. The first three checks each warn the user; a file without a root just answers false
// here.
bool NoteW::ReadFile()
{
    if (!myFile) {
        Prompts::NilFileWarning(QString());
        return false;
    }
    if (!myFile->Exists()) {
        Prompts::FileDoesNotExistWarning(myFile, QString());
        return false;
    }
    if (!myFile->IsReadable()) {
        Prompts::FileNotReadableWarning(myFile, QString());
        return false;
    }
    const NoteFile::Contents contents = NoteFile::Read(myFile);
    if (!contents.root)
        return false;
    myNoteData = contents.root;
    myGeneralInfo = contents.header;
    return true;
}

bool NoteW::WriteFile()
{
    if (!myNoteData || !myFile)
        return false;
    // A header read from the file is used again and only its WindowInfo replaced, so its other
    // contents are written back with the notes.
    if (!myGeneralInfo) {
        myGeneralInfo = std::make_shared<GeneralinfoClass>();
        myGeneralInfo->OpenContent = false;
    }
    auto placement = std::make_shared<WindowInfoClass>();
    placement->GetWindowSettings(this);
    myGeneralInfo->WindowInfo = placement;
    // After a failed write the title and the modified mark stay, so closing still asks about the
    // changes.
    if (!NoteFile::Write(myFile, myNoteData, myGeneralInfo))
        return false;
    SetTitle(myFile->Name());
    setModified(false);
    return true;
}

FolderItemPtr NoteW::promptedFile(bool closing, const QString &offered)
{
    QString name;
    if (closing) {
        name = Prompts::PromptForSave_NameOnly(offered, kPromptLabel, this);
    } else {
        PromptBackend::TextPrompt prompt;
        prompt.parent = this;
        prompt.defaultText = offered;
        prompt.label = kPromptLabel;
        prompt.width = 400;
        prompt.height = 110;
        prompt.okCaption = QStringLiteral("Save");
        const PromptBackend::TextAnswer answer = Prompts::backend().showTextPrompt(prompt);
        // The answer is compared with "Okay" although the button reads "Save": the value names the
        // button's role, not its caption.
        if (answer.ButtonPressed != QLatin1String("Okay"))
            return nullptr;
        name = answer.theText;
    }
    // Nothing typed counts as Cancel; a name of blanks, or of nothing a file
    // name can hold, is refused with a message, as in the other windows.
    return SaveNames::ChildToSave(FileNames_PathsModule::NotesFolder(), name, myFile);
}

bool NoteW::_FileSave_Action()
{
    if (!myNoteData)
        return true;
    // The field may still hold text that the tree lacks, so it is flushed before anything is
    // written.
    myContainer->UpdateStyledTextFromNoteEF();
    if (!myFile)
        myFile = promptedFile(false, kDefaultName);
    if (myFile)
        WriteFile();
    // True says the menu item was dealt with, not that a file was written; a cancelled name ends
    // here too.
    return true;
}

bool NoteW::_FileSaveAs_Action()
{
    if (!myNoteData)
        return true;
    myContainer->UpdateStyledTextFromNoteEF();
    // Cancelled, refused or empty: nothing is written and the file stays.
    // The note's own name is offered, to keep or to change.
    if (const FolderItemPtr file = promptedFile(false, myFile ? myFile->Name() : kDefaultName)) {
        myFile = file;
        WriteFile();
    }
    return true;
}

// True keeps the window open. That happens on Cancel, when no file name comes out of the prompt
// and when the write fails, so a Save that didn't succeed can't lose the changes.
bool NoteW::CancelClose()
{
    if (!Modified())
        return false;
    const QString name = QStringLiteral("Note Editor: ") + (myFile ? myFile->Name() : kDefaultName);
    const QString answer = Prompts::PromptForSave(name, this);
    if (answer == QLatin1String("Cancel"))
        return true;
    // An answer other than Cancel and Save closes the window without writing.
    if (answer != QLatin1String("Save"))
        return false;
    if (!myFile)
        myFile = promptedFile(true, kDefaultName);
    if (!myFile)
        return true;
    myContainer->UpdateStyledTextFromNoteEF();
    return !WriteFile();
}

// Save and Save As are settled here before the pane is asked; what the pane doesn't take goes to
// the base class.
bool NoteW::MenuAction(const QString &itemName)
{
    if (itemName.compare(QLatin1String("FileSave"), Qt::CaseInsensitive) == 0)
        return _FileSave_Action();
    if (itemName.compare(QLatin1String("FileSaveAs"), Qt::CaseInsensitive) == 0)
        return _FileSaveAs_Action();
    if (myContainer && myContainer->MenuAction(itemName))
        return true;
    return ModifiedDotWindowClass::MenuAction(itemName);
}

void NoteW::MenuEnable()
{
    // The base class goes first, so the pane's settings win where both touch an item.
    ModifiedDotWindowClass::MenuEnable();
    if (myContainer)
        myContainer->MenuEnable();
}

void NoteW::EnableMenuItems()
{
    // Without a tree the two items keep the state and captions they had.
    if (!myNoteData)
        return;
    Menu1 *bar = Menu1::instance();
    if (QAction *save = bar->Item(QStringLiteral("FileSave"))) {
        save->setText(QStringLiteral("&Save Note"));
        save->setEnabled(true);
    }
    if (QAction *saveAs = bar->Item(QStringLiteral("FileSaveAs"))) {
        saveAs->setText(QStringLiteral("Save Note &As..."));
        saveAs->setEnabled(true);
    }
}
