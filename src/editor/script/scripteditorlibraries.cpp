// The Libraries pop-up: the master library and the library files of every
// data set, checked when the script lists them, switched on and off by a
// choice; and Flatten Script, which saves a copy of the script with its
// libraries' texts written into it.
#include "editor/script/scripteditor_container.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "editor/widgets/codeeditfield.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "ui/windows/basedocumentwindow.h"

#include <QMenu>

namespace FolderWalk = FileNames_PathsModule::FolderWalk;

namespace {

// The caption is also the item's data, and HandleToolBarMenuAction compares the choice with the
// same words. If the two differed, the choice would fall through to toggleLibrary as a library
// name.
const QString kFlatten = QStringLiteral("Flatten Script...");

// The data keeps the plain name for HandleToolBarMenuAction. The shown text may differ from it,
// because a single & in a menu text marks a shortcut letter: "Rock & Roll" is shown through "Rock
// && Roll". The builtChecked property keeps the state from before the choice.
QAction *addLibraryItem(QMenu &menu, const QString &text, bool checked)
{
    QString shown = text;
    shown.replace(u'&', QStringLiteral("&&"));
    QAction *item = menu.addAction(shown);
    item->setData(text);
    item->setProperty("builtChecked", checked);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

} // namespace

// The check marks come from the script's own library list, read at each build, so a toggle shows
// the next time the menu opens. Without a script every library is listed unchecked.
std::unique_ptr<QMenu> ScriptEditor_Container::BuildLibrariesMenu()
{
    auto menu = std::make_unique<QMenu>();
    QAction *flatten = menu->addAction(kFlatten);
    flatten->setData(kFlatten);
    menu->addSeparator();
    const QStringList listed = mScriptData ? mScriptData->mLibraries() : QStringList();
    addLibraryItem(*menu, ScriptDataClass::kMasterLibraryName, Text::ListContains(listed, ScriptDataClass::kMasterLibraryName));
    AddAllDataSets_and_Files_toLibMenu(*menu);
    return menu;
}

void ScriptEditor_Container::AddAllDataSets_and_Files_toLibMenu(QMenu &menu)
{
    for (const FolderItemPtr &set : FileNames_PathsModule::GetDataSets(true)) {
        QMenu *sub = menu.addMenu(set->Name());
        const FolderItemPtr libraries = FileNames_PathsModule::ScriptsLibrariesFolder(set->Name());
        if (libraries)
            AddAllDataFilesToMenu_Generic(*sub, FolderWalk::start(libraries->AbsolutePath()));
    }
}

// Walks one folder and calls itself for each folder inside, giving each a submenu. A library is
// known by its file name without extension, not by its folder, so two files of the same name in
// different folders are checked together.
void ScriptEditor_Container::AddAllDataFilesToMenu_Generic(QMenu &menu, const FolderWalk::Folder &folder)
{
    const QStringList listed = mScriptData ? mScriptData->mLibraries() : QStringList();
    for (const QFileInfo &entry : FolderWalk::items(folder.path)) {
        const auto item = std::make_shared<FolderItem>(entry.absoluteFilePath());
        if (entry.isDir()) {
            if (FileNames_PathsModule::InvisibleFile(item))
                continue;
            // Link loops and runaway depth are not entered.
            const std::optional<FolderWalk::Folder> inner = FolderWalk::enter(folder, entry);
            if (!inner)
                continue;
            // The trailing sign sets a folder's submenu apart from a library of the same name.
            QMenu *sub = menu.addMenu(FileNames_PathsModule::GetFileNameWOExtension(item) + QStringLiteral(" \u0192"));
            AddAllDataFilesToMenu_Generic(*sub, *inner);
        } else if (FileNames_PathsModule::UseFile(item) && Text::EndsWith(entry.fileName(), QStringLiteral(".xml"))) {
            // Only script files: the look-up by name loads nothing else.
            const QString name = FileNames_PathsModule::GetFileNameWOExtension(item);
            addLibraryItem(menu, name, Text::ListContains(listed, name));
        }
    }
    // A submenu counts as an entry, so a folder holding only folders does not get this line. It is
    // disabled so that it can't be chosen as a library.
    if (menu.actions().isEmpty())
        menu.addAction(QStringLiteral("No Files"))->setEnabled(false);
}

// checked is the state before the choice, so true removes the library and false adds it at the
// end. With A and B listed, choosing A (true) leaves B, and choosing A again (false) gives B, A.
void ScriptEditor_Container::toggleLibrary(const QString &name, bool checked)
{
    if (!mScriptData)
        return;
    QStringList libraries = mScriptData->mLibraries();
    if (checked)
        libraries.removeIf([&name](const QString &entry) { return Text::Equals(entry, name); });
    else if (!Text::ListContains(libraries, name))
        libraries.append(name);
    mScriptData->setMLibraries(libraries);
    setModified(true);
}

// All changes are made to a duplicate, so the open script keeps its text and its libraries. With
// the master library, A and B listed, the saved copy holds the texts of A and B and lists the
// master library alone.
void ScriptEditor_Container::FlattenScript()
{
    if (!mScriptData) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.Flatten: mScriptData = Nil"));
        return;
    }
    const FolderItemPtr file = Prompts::GetSaveAsFolderItemPrompt(
        FileNames_PathsModule::ScriptsFolder(QStringLiteral("User_Data")), QStringLiteral("Untitled"),
        QStringLiteral("Pick where and by what name you want to save this flattened script"));
    if (!file)
        return;
    const auto copy = std::dynamic_pointer_cast<ScriptDataClass>(mScriptData->Duplicate());
    if (!copy)
        return;
    // The editor's text is taken directly, since the script's own text can lag behind it until
    // ApplyEditorChanges runs.
    copy->setMScriptText(ScriptEF->Text());
    QStringList libraries = copy->mLibraries();
    // This has to come before GetScriptWithLibraries, so that the master library is no longer
    // listed when the texts are joined.
    libraries.removeIf([](const QString &entry) { return Text::Equals(entry, ScriptDataClass::kMasterLibraryName); });
    copy->setMLibraries(libraries);
    copy->setMScriptText(copy->GetScriptWithLibraries());
    // The master library stays a reference; its text is never written in.
    QStringList kept;
    // The original's list is asked, because the master library was already removed from the
    // copy's.
    if (Text::ListContains(mScriptData->mLibraries(), ScriptDataClass::kMasterLibraryName))
        kept.append(ScriptDataClass::kMasterLibraryName);
    copy->setMLibraries(kept);
    if (!copy->WriteToFile(file))
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.FlattenScript : Unable to write flattened script file"));
}

// Returns the master library's text and notes it in libraryLocations. When the result is empty the
// dictionary is left untouched.
QString ScriptEditor_Container::GetLibrariesText(const DictionaryPtr &libraryLocations)
{
    if (!libraryLocations) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.GetLibrariesText : libraryLocations = Nil"));
        return QString();
    }
    auto *window = qobject_cast<BaseDocumentWindow *>(ScriptEF->window());
    const FolderItemPtr file = window ? window->mFile() : nullptr;
    // The master library's own document gets nothing, or its text would be put in front of itself.
    // An untitled document has no file to compare and does get the text.
    if (!window || (file && Text::Equals(file->Name(), QStringLiteral("MasterScriptLibrary.xml"))))
        return QString();
    libraryLocations->setValue(QStringLiteral("MasterScriptLibrary"), qint32(1));
    // The line end keeps whatever is appended next from running on in the library's last line.
    return ScriptsModule::getMasterScriptLibrary() + Text::EndOfLine();
}
