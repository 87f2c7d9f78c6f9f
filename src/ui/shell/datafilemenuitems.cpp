/*
 * Turns a chosen menu entry into a call on a function held in ShellHooks, picked by the entry's
 * file type or caption. Such a function may be unset, so it is tested before the call; a missing
 * one disables a command, or ends in a warning or in nothing. The modifier keys are read at the
 * moment of choice, while one event filter for the whole application keeps script captions in step
 * with Shift. Commands are known by their caption text, so rewording one changes what it does.
 */
#include "ui/shell/datafilemenuitems.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "platform/text.h"
#include "storage/filetypes.h"
#include "tables/multitableclass.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/keymodifierinfoclass.h"
#include "ui/shell/pagelauncher.h"
#include "ui/shell/shellhooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>

namespace {

// Script items read "Edit <name>..." while Shift is held: pressed or
// released while their menu is open too, and as it opens.
class ScriptCaptionsFollowShift : public QObject
{
public:
    using QObject::QObject;

    // Each script item calls this, but only the first call with an application installs the
    // filter. Without an application the flag stays false, so a later item can still start it. The
    // application owns the filter and deletes it.
    static void Watch()
    {
        static bool watching = false;
        if (watching || !qApp)
            return;
        watching = true;
        qApp->installEventFilter(new ScriptCaptionsFollowShift(qApp));
    }

protected:
    // The filter sees the events of the whole application, so it must return false to let them
    // through. One key stroke may pass here more than once; that does no harm, as FollowShift sets
    // a state rather than toggling it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // The key event's own type gives the new state of Shift. With no popup open it is ignored,
        // as a menu is brought up to date when it is next shown.
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Shift && QApplication::activePopupWidget()) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                    follow(menu, type == QEvent::KeyPress);
        } else if (type == QEvent::Show) {
            if (auto *menu = qobject_cast<QMenu *>(watched))
                follow(menu, KeyModifierInfoClass().shiftDown);
        }
        return false;
    }

private:
    // Goes down into submenus, open or not, so their script items are right before they unfold.
    static void follow(QMenu *menu, bool shift)
    {
        for (QAction *item : menu->actions()) {
            if (auto *script = qobject_cast<ScriptMenuItemClass *>(item))
                script->FollowShift(shift);
            else if (QMenu *sub = item->menu())
                follow(sub, shift);
        }
    }
};

const QString kNewGeneralScript = QStringLiteral("New General Script");
const QString kNewDiceSetScript = QStringLiteral("New Dice Set Script");

// A file whose window has not landed yet is a file of a type nothing opens.
template<class Hook, class... Args>
void openWith(const Hook &hook, const FolderItemPtr &file, Args &&...args)
{
    // A hook that is set is called even with a null file; with neither hook nor file nothing
    // happens.
    if (hook)
        hook(file, std::forward<Args>(args)...);
    else if (file)
        Prompts::InvalidFileWarning(file);
}

void reveal(const FolderItemPtr &file)
{
    if (!Declares_Module::Showit(file))
        Prompts::Beep();
}

} // namespace

DataFileMenuItemClass::DataFileMenuItemClass(const FolderItemPtr &file, const QString &fileType, const QString &text)
    : ShellMenuItem(text)
    , myFile(file)
    , myFileType(fileType)
{
    setObjectName(text);
    if (Text::Equals(fileType, QStringLiteral("DiceSet")))
        GlobalModule::xERROR(QStringLiteral("Invalid filetype for a DataFileMenuItemClass"));
}

void DataFileMenuItemClass::EnableMenu()
{
    if (myFile)
        return;
    const ShellHooks::TableEditor &editor = ShellHooks::Get().tableEditor;
    const QString caption = Caption();
    const bool table = Text::Equals(myFileType, QStringLiteral("TableFile"));
    // New Table stands for two commands: with type TableFile it needs NewEditor, with another type
    // OpenMultiTable, the same hooks that Action calls.
    if (Text::Equals(caption, QStringLiteral("New Table")))
        setEnabled(table ? bool(editor.NewEditor) : bool(editor.OpenMultiTable));
    else if (table && Text::Equals(caption, QStringLiteral("Import...")))
        setEnabled(bool(editor.ImportTextFile));
}

// Option and an already open window are dealt with before the type is looked at. Among the types,
// the commands must be tested ahead of the plain files they share a type with, or New Table would
// reach openWith without a file.
bool DataFileMenuItemClass::Action()
{
    if (myFile && Declares_Module::vlAsyncMenuModifierKeyPressed()) {
        reveal(myFile);
        return true;
    }
    if (FileTypeModule::CheckIfWindowIsAlreadyOpen(myFile))
        return true;
    const ShellHooks::Hooks &hooks = ShellHooks::Get();
    const QString caption = Caption();
    const bool newTable = Text::Equals(caption, QStringLiteral("New Table"));
    if (Text::Equals(myFileType, QStringLiteral("LootFile"))) {
        openWith(hooks.documents.OpenLoot, myFile);
    } else if (Text::Equals(myFileType, QStringLiteral("TableFile")) && newTable) {
        if (hooks.tableEditor.NewEditor)
            hooks.tableEditor.NewEditor(true);
    } else if (Text::Equals(myFileType, QStringLiteral("TableFile")) && Text::Equals(caption, QStringLiteral("Import..."))) {
        const FolderItemPtr text = Prompts::SelectFolderItemPrompt(
            nullptr, QStringLiteral("Select Text File to Import"),
            QStringLiteral("Please select a text file with rows seperated by RETURNS and columns seperated by ;"),
            FileTypes::FilterText(VL_FileTypes::TextPlain()));
        if (text && hooks.tableEditor.ImportTextFile)
            hooks.tableEditor.ImportTextFile(text);
    } else if (Text::Equals(myFileType, QStringLiteral("MultiTableFile")) && newTable) {
        if (hooks.tableEditor.OpenMultiTable)
            hooks.tableEditor.OpenMultiTable(std::make_shared<MultiTableClass>(), nullptr, QStringLiteral("Untitled"),
                                             QString(), nullptr, false, QString());
    } else if (Text::Equals(myFileType, QStringLiteral("TableFile"))
               || Text::Equals(myFileType, QStringLiteral("MultiTableFile"))) {
        openWith(hooks.tableEditor.OpenFile, myFile, QString());
    } else if (Text::Equals(myFileType, QStringLiteral("NoteFile"))) {
        openWith(hooks.documents.OpenNote, myFile);
    } else if (Text::Equals(myFileType, QStringLiteral("HTMLfile"))) {
        // Unlike the other types, a page has a fallback without its hook: it goes to PageLauncher
        // as a local file URL.
        if (myFile && hooks.documents.ShowHtmlPage)
            hooks.documents.ShowHtmlPage(myFile);
        else if (myFile)
            PageLauncher::Open(QUrl::fromLocalFile(myFile->AbsolutePath()));
    } else {
        GlobalModule::xERROR(kNoHandler);
    }
    return false;
}

ScriptMenuItemClass::ScriptMenuItemClass(const FolderItemPtr &file, const QString &name)
    : myFile(file)
    , myName(name)
{
    SetCaption(name);
    FollowShift(KeyModifierInfoClass().shiftDown);
    setObjectName(name);
    ScriptCaptionsFollowShift::Watch();
}

// Built from myName, not from the shown caption, so repeated calls cannot pile up prefixes: with
// the name Ambush, Shift down gives "Edit Ambush..." and Shift up gives "Ambush" again. The two
// commands keep their caption, which EnableMenu and Action compare.
void ScriptMenuItemClass::FollowShift(bool shift)
{
    const bool command = Text::Equals(myName, kNewGeneralScript) || Text::Equals(myName, kNewDiceSetScript);
    const QString caption = shift && !command ? QStringLiteral("Edit ") + myName + QStringLiteral("...") : myName;
    if (caption != Caption())
        SetCaption(caption);
}

void ScriptMenuItemClass::EnableMenu()
{
    const QString caption = Caption();
    if (Text::Equals(caption, kNewGeneralScript))
        setEnabled(bool(ShellHooks::Get().documents.NewGeneralScript));
    else if (Text::Equals(caption, kNewDiceSetScript))
        setEnabled(bool(ShellHooks::Get().tableEditor.OpenFile));
}

bool ScriptMenuItemClass::Action()
{
    const ShellHooks::Documents &documents = ShellHooks::Get().documents;
    const QString caption = Caption();
    if (Text::Equals(caption, kNewGeneralScript)) {
        if (documents.NewGeneralScript)
            documents.NewGeneralScript();
        return true;
    }
    if (Text::Equals(caption, kNewDiceSetScript))
        return newDiceSetScript();

    const KeyModifierInfoClass keys;
    if (!myFile || !myFile->Exists()) {
        GlobalModule::xERROR(QStringLiteral("ScriptMenuItemClass.Action : myFile = Nil"));
        return false;
    }
    // Shift may be let go between the click and this line, so a caption still in its Edit form
    // counts as Shift held. Shift wins over Option, and RunScript is reached only with the plain
    // name as caption.
    const bool editCaption = Text::Contains(caption, QStringLiteral("Edit ")) && Text::Contains(caption, QStringLiteral("..."));
    if (keys.shiftDown || editCaption)
        openWith(documents.EditScript, myFile);
    else if (keys.optionDown)
        reveal(myFile);
    else if (documents.RunScript)
        documents.RunScript(myFile, caption);
    else
        Prompts::InvalidFileWarning(myFile);
    return true;
}

// Tries an open editor first and opens the file only if none took the request.
bool ScriptMenuItemClass::newDiceSetScript()
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    if (!set) {
        Prompts::MsgBox_vl(QStringLiteral("No dice set currently selected.  Please select a diceset before trying to "
                                          "create a script for one."));
        return true;
    }
    const ShellHooks::TableEditor &editor = ShellHooks::Get().tableEditor;
    const QString scripts = QStringLiteral("Scripts");
    if (set->location && editor.ShowOpenEditor && editor.ShowOpenEditor(set->location, scripts))
        return true;
    if (!set->tables || !set->tables->HasTableNamed(scripts))
        Prompts::MsgBox_vl(QStringLiteral("The current dice set doesn't have a table named Scripts.  Scripts could not "
                                          "be opened, so defaulting to first table in dice set"));
    // Tested here because openWith would pass a null file on to a set hook, or say nothing without
    // one.
    if (!set->location)
        Prompts::NilFileWarning(QString());
    else
        openWith(editor.OpenFile, set->location, scripts);
    return true;
}

LootMenuItemClass::LootMenuItemClass(const FolderItemPtr &file, const QString &name)
    : myFile(file)
    , myName(name)
{
    const KeyModifierInfoClass keys;
    // Fixed at construction: the Shift filter looks only for ScriptMenuItemClass, so this caption
    // does not change while the menu is open.
    SetCaption(keys.shiftDown ? QStringLiteral("Edit ") + name + QStringLiteral("...") : name);
    setObjectName(name);
}

bool LootMenuItemClass::Action()
{
    // Opens nothing; the caption reported may be the Edit form given at construction.
    GlobalModule::xERROR(QStringLiteral("Unknown LootMenuItem:'") + Caption() + u'\'');
    return true;
}
