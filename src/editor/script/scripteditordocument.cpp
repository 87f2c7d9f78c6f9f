// The pane as a document: how a script comes into it, its runner, the
// window's title and modified mark, what it hands over for saving, the menu
// texts, Undo and Redo, the Find commands and the command keys.
#include "editor/script/scripteditor_container.h"

#include "core/globalmodule.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "model/generalinfoclass.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptrunner.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "ui/shell/menubar.h"
#include "ui/shell/modifierkeys.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/windowfront.h"
#include "ui/windows/windowinfoclass.h"

#include <QAction>
#include <QKeyEvent>

namespace {
// Binds a script object to the pane and its window. Both set-up paths flush pending edits into the
// old script, then swap in the new one, make a runner for it, fill the editor, clear the dirty
// lines and load completion words, in that order. Saving runs the other way: GetBaseXMLObj gathers
// the editor's text and the window settings into mScriptData, and WriteFile_POST clears the dirty
// lines. Menu items and command keys lead to the same find methods. The Save menu texts are shared
// with other windows, so they are set while this pane is in front and put back when its window is
// deactivated.
const QString kTitlePrefix = QStringLiteral("Script Editor: ");
const QString kGeneralInfoKey = QStringLiteral("GeneralInfo");
} // namespace

QString ScriptEditor_Container::GetWindowTitle()
{
    return kTitlePrefix;
}

QString ScriptEditor_Container::GetDocumentTypeName()
{
    return QStringLiteral("Script");
}

// Set-up from a file passes false and gets the menu runner; set-up from a reply token passes true
// and gets the dice roll runner. Each call makes a new runner, so the errors held by the previous
// one go with it.
void ScriptEditor_Container::makeRunner(bool diceRoll)
{
    if (diceRoll)
        mScriptRunner = std::make_shared<ScriptClass_DiceRoll>();
    else
        mScriptRunner = std::make_shared<ScriptClass_Menu>();
    // Compile errors go to this pane's list, never to message boxes.
    mScriptRunner->mEditorAttached = true;
}

// Reads mScriptData without a check, so it may be called only once that is assigned. A script
// without stored window information leaves the window as it is.
void ScriptEditor_Container::applyWindowInfo()
{
    const GeneralinfoPtr header = mScriptData->mGeneralInfo();
    const auto info = header ? std::dynamic_pointer_cast<WindowInfoClass>(header->WindowInfo) : nullptr;
    if (info && mWindow)
        info->SetupWindow(mWindow);
}

void ScriptEditor_Container::takeText(const QString &text)
{
    // A window sets its pane up before it shows it. Opened first, the editor
    // has its settings and syntax definition when the text arrives, and
    // colours the lines in its idle job instead of drawing every line plain
    // first, which made a long script slow to open.
    ScriptEF->OpenControl();
    ScriptEF->setText(text);
}

// Takes a ready script in obj, a file to read, or both. A script in obj wins, and the file is then
// not read.
void ScriptEditor_Container::Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj)
{
    if (!file && !obj) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.Setup_FromFolderItem: obj and f were nil! You may "
                                            "not let both of these be nil."));
        return;
    }
    // An obj of another type casts to null and counts as no script: the file is read instead, or,
    // with no file either, an empty script opens as "Untitled".
    ScriptDataPtr script = std::dynamic_pointer_cast<ScriptDataClass>(obj);
    // Reset on each set-up, so that one unreadable file does not make FileWasRead answer false for
    // the next document.
    mFileUnread = false;
    if (!script) {
        script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
        if (file) {
            script->ReadFromFile(file, Variant());
            // Set after the read, so the file's own name replaces any name the read may have
            // stored.
            script->mName = FileNames_PathsModule::GetFileNameWOExtension(file);
            // A file that could not be read is not this document's file.
            mFileUnread = !script->mFile();
        }
    }
    // Both contexts are overwritten even for a script handed in ready. SetupAutoComplete compares
    // the data context later, so this has to come before it.
    script->setMContextRun(ScriptDataClass::kContextMenu);
    script->setMContextData(ScriptDataClass::kContextMenu);
    // An edit still on its way belongs to the script the pane held so far.
    ApplyEditorChanges();
    mScriptData = script;
    makeRunner(false);
    takeText(script->mScriptText());
    if (auto *window = qobject_cast<BaseDocumentWindow *>(this->window())) {
        // The title follows the file the script holds, not the parameter. A file "Fireball.xml"
        // that was read gives "Script Editor: Fireball"; one that could not be read leaves mFile
        // null and gives "Script Editor: Untitled".
        const FolderItemPtr own = script->mFile();
        window->SetTitle(own ? kTitlePrefix + FileNames_PathsModule::GetFileNameWOExtension(own)
                             : kTitlePrefix + QStringLiteral("Untitled"));
    } else {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.Setup_FromFolderItem: Expected a "
                                            "BaseDocumentWindow! could not set title or mFile!"));
    }
    // The marks are cleared after the text is in place, so a freshly loaded script starts out
    // unmodified whatever the filling of the editor reported.
    ScriptEF->ClearDirtyLines();
    setModified(false);
    applyWindowInfo();
    SetupAutoComplete();
    ScriptEF->setFocus();
}

// Unlike the file path, this keeps the contexts the script came with and titles the window with
// the bare prefix. The pane holds the very object it was given, so text taken from the editor
// lands in the caller's script.
void ScriptEditor_Container::Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj)
{
    Q_UNUSED(token);
    const ScriptDataPtr script = std::dynamic_pointer_cast<ScriptDataClass>(obj);
    if (!script) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.Setup_FromDataNotifier: obj = Nil"));
        return;
    }
    ApplyEditorChanges();
    mScriptData = script;
    makeRunner(true);
    takeText(script->mScriptText());
    if (mWindow)
        mWindow->SetTitle(GetWindowTitle());
    ScriptEF->ClearDirtyLines();
    applyWindowInfo();
    SetupAutoComplete();
    ScriptEF->setFocus();
}

// Returns the live script, not a copy, brought up to date with the editor and window. Null means
// the pane has no script yet.
BaseXMLObjPtr ScriptEditor_Container::GetBaseXMLObj()
{
    if (!mScriptData)
        return nullptr;
    // Raised by hand so that the text is taken from the editor even when no edit was noted, and
    // what is saved matches what is shown.
    mTextChanged = true;
    ApplyEditorChanges();
    GeneralinfoPtr header = mScriptData->mGeneralInfo();
    if (!header)
        header = std::make_shared<GeneralinfoClass>();
    // Window information that is missing or of another type is replaced by a new object, so the
    // settings below have somewhere to go.
    auto info = std::dynamic_pointer_cast<WindowInfoClass>(header->WindowInfo);
    if (!info) {
        info = std::make_shared<WindowInfoClass>();
        header->WindowInfo = info;
    }
    if (mWindow)
        info->GetWindowSettings(mWindow);
    // The header may have been created a few lines above, in which case the script does not hold
    // it until it is stored here.
    mScriptData->SetValue(kGeneralInfoKey, Variant(header));
    return mScriptData;
}

void ScriptEditor_Container::WriteFile_POST()
{
    ScriptEF->ClearDirtyLines();
}

FolderItemPtr ScriptEditor_Container::GetSaveFolder()
{
    return FileNames_PathsModule::ScriptsFolder(QString());
}

// The file belongs to the script object, so replacing mScriptData also changes which file this
// document stands for.
FolderItemPtr ScriptEditor_Container::mFile_Get()
{
    if (!mScriptData) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.mFile_Get: mScriptData was Nil!"));
        return nullptr;
    }
    return mScriptData->mFile();
}

void ScriptEditor_Container::mFile_Set(const FolderItemPtr &file)
{
    if (!mScriptData) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.mFile_Set: mScriptData was Nil!"));
        return;
    }
    mScriptData->setMFile(file);
}

// Returns true whether or not anything can be undone; the actual state is carried by the menu
// item. EnableRedo works the same way.
bool ScriptEditor_Container::EnableUndo()
{
    if (QAction *item = MenuBarItems::EditUndo())
        item->setEnabled(ScriptEF->CanUndo());
    return true;
}

bool ScriptEditor_Container::EnableRedo()
{
    if (QAction *item = MenuBarItems::EditRedo())
        item->setEnabled(ScriptEF->CanRedo());
    return true;
}

void ScriptEditor_Container::plainSaveTexts()
{
    if (QAction *save = Menu1::instance()->Item(QStringLiteral("FileSave")))
        save->setText(QStringLiteral("&Save"));
    if (QAction *saveAs = Menu1::instance()->Item(QStringLiteral("FileSaveAs")))
        saveAs->setText(QStringLiteral("Save &As..."));
}

void ScriptEditor_Container::changeEvent(QEvent *event)
{
    BaseContainerClass::changeEvent(event);
    // The next window in front sets its own texts or keeps the plain ones.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        plainSaveTexts();
}

void ScriptEditor_Container::MenuEnable()
{
    // The find items are enabled even without a script, since they do not depend on mScriptData.
    for (const char *name : {"FindFind", "FindFindNext", "FindReplace", "FindReplaceFindNext"})
        if (QAction *item = Menu1::instance()->Item(QString::fromLatin1(name)))
            item->setEnabled(true);
    QAction *save = Menu1::instance()->Item(QStringLiteral("FileSave"));
    QAction *saveAs = Menu1::instance()->Item(QStringLiteral("FileSaveAs"));
    if (!save || !saveAs)
        return;
    // Plain texts go in first, so a pane without a script leaves at the next check with no "Save
    // Script" wording in the menu.
    plainSaveTexts();
    if (!mScriptData)
        return;
    save->setText(QStringLiteral("&Save Script"));
    save->setEnabled(true);
    saveAs->setText(QStringLiteral("Save Script &As..."));
    saveAs->setEnabled(true);
}

// False tells the caller that the item was not handled here. That includes FileSave and
// FileSaveAs, whose texts this pane sets but whose action it does not perform.
bool ScriptEditor_Container::MenuAction(const QString &itemName)
{
    const auto is = [&itemName](const char *name) { return Text::Equals(itemName, QLatin1String(name)); };
    if (is("EditUndo"))
        ScriptEF->Undo();
    else if (is("EditRedo"))
        ScriptEF->Redo();
    else if (is("FindFind"))
        Find();
    else if (is("FindFindNext"))
        FindNext();
    else if (is("FindReplace"))
        Find_Replace();
    else if (is("FindReplaceFindNext"))
        Find_ReplaceAndFindNext();
    else
        return false;
    return true;
}

// The mark is kept by the window, not by the pane. In a window of another class this is always
// false, and setModified does nothing.
bool ScriptEditor_Container::Modified()
{
    auto *window = qobject_cast<ModifiedDotWindowClass *>(this->window());
    return window && window->Modified();
}

void ScriptEditor_Container::setModified(bool modified)
{
    if (auto *window = qobject_cast<ModifiedDotWindowClass *>(this->window()))
        window->setModified(modified);
}

void ScriptEditor_Container::Find()
{
    WindowFront::Show(FindWindow::Window());
}

void ScriptEditor_Container::FindNext()
{
    FindWindow::findNext();
}

void ScriptEditor_Container::Find_Replace()
{
    FindWindow::replace();
}

void ScriptEditor_Container::Find_ReplaceAndFindNext()
{
    FindWindow::replaceAndFind();
}

// Command with "=" replaces; with Shift added it replaces and finds the next match. False leaves
// the key to the caller.
bool ScriptEditor_Container::KeyDown(const QString &key)
{
    const Qt::KeyboardModifiers mods = ModifierKeys::Now();
    if (!mods.testFlag(Qt::ControlModifier))
        return false;
    const auto is = [&key](const char *name) { return Text::Equals(key, QLatin1String(name)); };
    // Shift with "=" may arrive as "+".
    if (mods.testFlag(Qt::ShiftModifier) || is("+")) {
        // With Shift held only this key is taken, so Command-Shift-F is passed on and does not
        // open the find window.
        if (!is("=") && !is("+"))
            return false;
        Find_ReplaceAndFindNext();
        return true;
    }
    if (is("F"))
        Find();
    else if (is("G"))
        FindNext();
    else if (is("E"))
        Find_UseSelectionForFind();
    else if (is("="))
        Find_Replace();
    else if (is("R"))
        RunScript();
    else if (is("T"))
        CheckForErrors();
    else
        return false;
    return true;
}

void ScriptEditor_Container::keyPressEvent(QKeyEvent *event)
{
    // The key as typed: the field passes its Control keys on here after its
    // own reading of them has ended.
    const ModifierKeys::EventScope held(event->modifiers());
    QString key = event->text();
    // With Control held the text is often a control character: Control-F can arrive as code 6,
    // which is below 32, so the key code 0x46 is used and gives "F". Keys whose code lies outside
    // 0x20 to 0x7E, such as the function keys, keep their text.
    if (key.isEmpty() || key.at(0).unicode() < 32) {
        if (event->key() >= 0x20 && event->key() <= 0x7E)
            key = QString(QChar(event->key()));
    }
    if (!KeyDown(key))
        BaseContainerClass::keyPressEvent(event);
}

void ScriptEditor_Container::Find_UseSelectionForFind()
{
    FindWindow::useTextForFind(ScriptEF->SelText());
}
