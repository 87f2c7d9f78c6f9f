/*
 * Merges the two old dice-roller files into one dice set, then builds the folder layout and sorts
 * the files lying in the old places into it. DoUpdates runs both halves in that order and hands
 * the merge's result to the move, where true makes the move run even if the layout already looks
 * current. An unreadable old file or a folder that cannot be had is reported and asks the platform
 * to quit. Entries are moved through one helper with a filter, so each move decides for itself
 * what stays behind.
 */
#include "updates/migration.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "model/xmldocuments.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "updates/updateplatform.h"

namespace Updates {

namespace {

// Appended directly to the folder messages below, which end in a full stop; hence the two leading
// spaces.
const QString kTail = QStringLiteral(
    "  This version update was not made and VERoze will not be able to run.  Please make sure VERoze has read/write "
    "access to your VERoze folder and subfolders and try opening VERoze again.");

// The last table of an old file; nothing when the file cannot be read (the
// caller quits).
std::optional<TablePtr> lastTable(const FolderItemPtr &file)
{
    // A missing file gives an optional that holds a null table, while nullopt means unreadable.
    // Callers must test the optional first and the pointer inside it second.
    if (!file || !file->Exists())
        return TablePtr();
    if (!file->IsReadable()) {
        Prompts::FileNotReadableWarning(file, QString());
        return std::nullopt;
    }
    TablePtr table;
    // Values that are not tables are skipped. A readable file without any table ends up as a null
    // table, the same result as a missing file.
    const VariantListPtr values = XMLmodule::ReadFile(file, false, Variant());
    for (const Variant &value : values->ListData)
        if (const auto found = value.as<TableClass>())
            table = found;
    return table;
}

// "Default Set", or the first "Default Set N" the dice-sets folder does not hold.
QString freeSetName()
{
    const FolderItemPtr folder = FileNames_PathsModule::DiceSetsFolder();
    QString name = QStringLiteral("Default Set");
    // The name in hand is tested before n is used. With "Default Set.xml" and "Default Set 2.xml"
    // present, n = 2 gives "Default Set 2", which is taken, then n = 3 gives "Default Set 3",
    // which is free and returned. Without a folder the plain name is returned untested.
    for (int n = 2; folder && folder->Child(name + QStringLiteral(".xml")) && folder->Child(name + QStringLiteral(".xml"))->Exists(); ++n)
        name = QStringLiteral("Default Set ") + QString::number(n);
    return name;
}

// Moves every entry of from into to, last first; an entry whose name the
// destination already holds stays where it is.
void moveEntries(const FolderItemPtr &from, const FolderItemPtr &to, const std::function<bool(const FolderItemPtr &)> &take)
{
    if (!from || !from->Directory() || !to)
        return;
    // Items count from 1, and going downwards means that taking one out does not shift the
    // positions still to be visited. Counting up, moving item 1 would turn item 2 into item 1 and
    // the loop would step over it.
    for (int i = from->Count(); i >= 1; --i) {
        const FolderItemPtr entry = from->Item(i);
        if (entry && take(entry))
            entry->MoveFileTo(*to);
    }
}

} // namespace

void DoUpdates()
{
    // The merge has to come first: the move would carry Dice_Variables_Table.xml out of the
    // Main_Data tables, where the merge looks for it.
    MoveToNewFileStructure(MergeOldDiceSet());
}

// Returns true only after the set was found on disk and the old files were told to go. False
// covers nothing to merge, an unreadable file and a set that was not written.
bool MergeOldDiceSet()
{
    const FolderItemPtr tableData = FileNames_PathsModule::TableDataFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr mainData = FileNames_PathsModule::MainDataFolder();
    const FolderItemPtr variablesFile = tableData ? tableData->Child(QStringLiteral("Dice_Variables_Table.xml")) : nullptr;
    const FolderItemPtr buttonsFile = mainData ? mainData->Child(QStringLiteral("Dice_Roller_Data.xml")) : nullptr;
    // Both files are read before anything is created or deleted, so an unreadable one ends the
    // merge with the disk as it was.
    const std::optional<TablePtr> buttons = lastTable(buttonsFile);
    if (!buttons) {
        platform().quit();
        return false;
    }
    const std::optional<TablePtr> variables = lastTable(variablesFile);
    if (!variables) {
        platform().quit();
        return false;
    }
    // One table is enough to go on; the set then gets just that table from the old files.
    if (!*buttons && !*variables)
        return false;
    const DiceSetPtr set = DiceSetClass::New();
    set->SetDiceSetName(freeSetName(), true);
    if (*buttons)
        set->tables->AddUpdateTable(QStringLiteral("Buttons"), *buttons);
    if (*variables)
        set->tables->AddUpdateTable(QStringLiteral("Variables"), *variables);
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    // The old files go only once the set stands on disk.
    if (!set->HasOwnFile() || !set->location->Exists()) {
        GlobalModule::xERROR(QStringLiteral("Updates.MergeOldDiceSet : the merged dice set could not be written, so the "
                                            "old dice roller files were kept."));
        return false;
    }
    if (variablesFile && variablesFile->Exists())
        variablesFile->Delete();
    if (buttonsFile && buttonsFile->Exists())
        buttonsFile->Delete();
    return true;
}

// Returns false when there is no data folder or nothing to bring over. True means the pass was
// begun, including when it stopped at a folder that could not be had.
bool MoveToNewFileStructure(bool merged)
{
    using namespace FileNames_PathsModule;
    const FolderItemPtr data = VellomarDataFolder();
    if (!data || !data->Directory())
        return false;
    auto present = [&](const QString &name) {
        const FolderItemPtr child = data->Child(name);
        return child && child->Exists();
    };
    // The usual way out on later starts. User_Data alone is not enough: a DiceFAQ.html or
    // NotesFAQ.html still lying at the top of the data folder keeps the pass going, and since the
    // pass moves them away, the next start can stop here.
    if (!merged && present(QStringLiteral("User_Data")) && !present(QStringLiteral("DiceFAQ.html"))
        && !present(QStringLiteral("NotesFAQ.html")))
        return false;

    // Holds functions instead of folders, so each accessor runs when the loop reaches it and none
    // runs after a failure. Keep parents ahead of their children, as with User_Data before its
    // Images.
    const std::vector<std::pair<std::function<FolderItemPtr()>, QString>> folders = {
        {[] { return UserDataFolder(); }, QStringLiteral("Error creating a User_Data folder in your VellomarData.")},
        {[] { return ImageFolder(QStringLiteral("User_Data")); }, QStringLiteral("Error creating a Images folder in your User_Data.")},
        {[] { return NotesFolder(); }, QStringLiteral("Error creating a Notes folder in your User_Data.")},
        {[] { return SoundsFolder(QStringLiteral("User_Data")); }, QStringLiteral("Error creating a Sounds folder in your User_Data.")},
        {[] { return TableDataFolder(QStringLiteral("User_Data")); }, QStringLiteral("Error creating a TableData folder in your User_Data.")},
        {[] { return DiceSetsFolder(); }, QStringLiteral("Error creating a DiceSets folder in your TableData.")},
        {[] { return ScriptsFolder(QStringLiteral("User_Data")); },
         QStringLiteral("Updates.MoveToNewFileStructure : Error creating a Scripts folder in your TableData.")},
        {[] { return MainDataFolder(); }, QStringLiteral("Error creating a Main_Data folder in your VellomarData.")},
        {[] { return DocumentationFolder(QStringLiteral("Main_Data")); },
         QStringLiteral("Error creating a Documentation folder in your Main_Data.")},
        {[] { return FilesLibraryFolder(QStringLiteral("Main_Data")); },
         QStringLiteral("Error creating a FilesLibrary folder in your Main_Data.")},
        {[] { return ImageFolder(QStringLiteral("Main_Data")); }, QStringLiteral("Error creating a Images folder in your Main_Data.")},
        {[] { return SoundsFolder(QStringLiteral("Main_Data")); }, QStringLiteral("Error creating a Sounds folder in your Main_Data.")},
        {[] { return TableDataFolder(QStringLiteral("Main_Data")); }, QStringLiteral("Error creating a TableData folder in your Main_Data.")},
        {[] { return ScriptsFolder(QStringLiteral("Main_Data")); },
         QStringLiteral("Updates.MoveToNewFileStructure : Error creating a Scripts folder in your TableData.")},
    };
    for (const auto &[make, message] : folders) {
        const FolderItemPtr folder = make();
        // The return keeps the moves below from running against an incomplete layout.
        if (!folder || !folder->Directory()) {
            GlobalModule::xERROR(message + kTail);
            platform().quit();
            return true;
        }
    }

    const FolderItemPtr documentation = DocumentationFolder(QStringLiteral("Main_Data"));
    for (const QString &name : {QStringLiteral("DiceFAQ.html"), QStringLiteral("NotesFAQ.html")})
        if (present(name))
            data->Child(name)->MoveFileTo(*documentation);

    const FolderItemPtr mainData = MainDataFolder();
    const FolderItemPtr oldNotes = mainData->Child(QStringLiteral("Notes"));
    if (oldNotes && oldNotes->Directory()) {
        // Takes invisible entries too, unlike the sound and table moves, so that the old folder
        // can become empty.
        moveEntries(oldNotes, NotesFolder(), [](const FolderItemPtr &) { return true; });
        oldNotes->Delete(); // only when everything moved
    }

    // Sounds named here stay in Main_Data; other visible entries count as the user's own and move.
    // A newly shipped sound must be added or it will be moved as well.
    const QStringList shippedSounds = {QStringLiteral("DiceRoll_Multiple.wav"), QStringLiteral("DiceRoll_Single.wav"),
                                       QStringLiteral("ReceiveMessage.mp3"), QStringLiteral("ReceivePvtMessage.mp3")};
    moveEntries(SoundsFolder(QStringLiteral("Main_Data")), SoundsFolder(QStringLiteral("User_Data")),
                [&](const FolderItemPtr &entry) {
                    return !InvisibleFile(entry) && !Text::ListContains(shippedSounds, entry->Name());
                });

    // The tables the program ships and reads from Main_Data stay there.
    const QStringList shippedTables = {QStringLiteral("The_Wise_VL.xml"), QStringLiteral("ScriptsAutoCompleteList.xml")};
    const FolderItemPtr userTables = TableDataFolder(QStringLiteral("User_Data"));
    moveEntries(TableDataFolder(QStringLiteral("Main_Data")), userTables, [&](const FolderItemPtr &entry) {
        if (InvisibleFile(entry) || Text::ListContains(shippedTables, entry->Name()))
            return false;
        // User_Data's folders were set up above, so the old DiceSets folder is emptied set by set
        // into DiceSetsFolder() instead of being moved whole. The filter does that work itself and
        // answers false, which keeps moveEntries from moving the folder too.
        if (Text::Equals(entry->Name(), QStringLiteral("DiceSets"))) {
            moveEntries(entry, DiceSetsFolder(), [](const FolderItemPtr &set) { return !InvisibleFile(set); });
            entry->Delete(); // only when empty
            return false;
        }
        return true;
    });
    return true;
}

} // namespace Updates
