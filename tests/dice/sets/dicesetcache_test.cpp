// The dice-set cache and the current set: loading the folder tree, the
// sets created when missing, selection with its fall-backs and button events,
// look-ups that find new files without dropping unsaved changes.
#include "dicesetsfixture.h"

#include "core/xmlpreferences.h"
#include "core/xmlpreferenceswrites.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetclass.h"
#include "platform/apppaths.h"
#include "storage/caches.h"
#include "tables/tableclass.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Most tests here write set files first, start the cache on them, and then watch three things: the
// current set's name, the stored preference, and the recorded button events in rollerCalls.
// Console text is checked where a message, or silence, is part of the rule.
class DiceSetCacheTest : public DiceSetsTest
{
protected:
    // Writes a set file of that name (in a sub-folder when the path has one)
    // whose variable "marker" holds the text given.
    void writeSet(const QString &relativePath, const QString &marker = QString()) const
    {
        DiceSetPtr set = DiceSetClass::New();
        const QString fileName = QFileInfo(relativePath).fileName();
        // Cuts the four characters of ".xml": "A/Castle.xml" gives the file name "Castle.xml" and
        // the set name "Castle". The folder part never enters the name, so two folders can hold
        // files for the same set.
        set->SetDiceSetName(fileName.left(fileName.size() - 4), true);
        // The location decides where the write goes. It is given after the name, because a new set
        // starts with a placeholder location that would not lead into the sub-folder.
        set->location = FolderItem::fromPath(diceSetsPath(relativePath));
        // ASSERT_TRUE works here because the helper returns void. On failure it leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(diceSetsPath(relativePath)).path()));
        // Without a marker the variable is left out, and marker() below then gives an empty
        // string.
        if (!marker.isEmpty())
            set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("marker"), marker);
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
        // Messages from preparing the files must not count in a test that later compares the whole
        // console.
        clearConsole();
    }
    static QString marker(const QString &setName)
    {
        // A missing set and a set without the variable both give an empty string, so a test that
        // needs to tell them apart must check the set itself.
        DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(setName);
        return set ? set->Table_Variables()->ValueForKey(QStringLiteral("marker"), QString()).toString() : QString();
    }
    // The same with 20,000 more variables: a file read in many steps.
    void writeLargeSet(const QString &relativePath, const QString &marker) const
    {
        DiceSetPtr set = DiceSetClass::New();
        // The whole path becomes the set name and no folder is made, unlike in writeSet: pass a
        // plain file name, and only once the dice-set folder exists.
        set->SetDiceSetName(relativePath.left(relativePath.size() - 4), true);
        set->location = FolderItem::fromPath(diceSetsPath(relativePath));
        set->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("marker"), marker);
        const TablePtr variables = set->Table_Variables();
        // Rows already present, the marker's among them, are kept. If there are 2, the table grows
        // to 20002 rows and the loop fills rows 2 to 20001 with "v2" to "v20001".
        const int first = variables->NumRows();
        variables->Resize(first + 20000, variables->NumColumns());
        for (int r = first; r < first + 20000; ++r) {
            variables->thisTable.set(r, 0, Variant(QStringLiteral("v%1").arg(r)));
            variables->thisTable.set(r, 1, Variant(QStringLiteral("%1").arg(r)));
        }
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
        clearConsole();
    }
    static QString current() { return Cache_DiceSets::DiceSets_CurDiceSetString(); }
    // The "-" comes back when nothing is stored, so a missing preference cannot be mistaken for a
    // stored empty name.
    static QString preference() { return XMLPreferences::GetPrefString(QStringLiteral("DiceSet"), QStringLiteral("-")); }
    void startWith(const QStringList &setNames)
    {
        // The files must exist before Initialize, which reads the folder and chooses the current
        // set. A preference meant to steer that choice has to be set before startWith is called.
        for (const QString &name : setNames)
            writeSet(name + QStringLiteral(".xml"));
        Cache_DiceSets::Initialize();
        // Start-up runs button events of its own. They are dropped here so that a test sees just
        // the calls its own steps cause.
        rollerCalls.clear();
        clearConsole();
    }
};

TEST_F(DiceSetCacheTest, FirstStartCreatesDefaultSetAndGlobalSet)
{
    Cache_DiceSets::Initialize();
    EXPECT_EQ(current(), QStringLiteral("Default Set"));
    EXPECT_EQ(preference(), QStringLiteral("Default Set"));
    // Both sets are written to disk at once, not merely held in memory until the program closes.
    EXPECT_EQ(diceSetFiles(), QStringList({"Default Set.xml", "Global Dice Set.xml"}));
    EXPECT_TRUE(Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kGlobalSet));
    // The list is compared whole, so an extra, missing or reordered call fails. There is no
    // "close" entry, since no set was current before.
    EXPECT_EQ(rollerCalls, QStringList({"captions", "open:Default Set", "captions"}));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DiceSetCacheTest, AFolderWithOnlyTheGlobalSetMakesItCurrent)
{
    writeSet(QStringLiteral("Global Dice Set.xml"));
    Cache_DiceSets::Initialize();
    EXPECT_EQ(current(), QStringLiteral("Global Dice Set"));
    // The global set is enough to start with: no "Default Set" file is added beside it.
    EXPECT_EQ(diceSetFiles(), QStringList({"Global Dice Set.xml"}));
}

TEST_F(DiceSetCacheTest, ThePreferenceChoosesTheSetAtStart)
{
    XMLPreferences::SetPrefString(QStringLiteral("DiceSet"), QStringLiteral("Tower"), true);
    // "Tower" is neither the first name written nor a default name, so only the preference can
    // explain the choice.
    startWith({"Castle", "Tower", "Global Dice Set"});
    EXPECT_EQ(current(), QStringLiteral("Tower"));
}

// Start-up selects the set the preferences already name: nothing to write.
TEST_F(DiceSetCacheTest, StartingOnTheStoredSetWritesNoPreferences)
{
    XMLPreferences::SetPrefString(QStringLiteral("DiceSet"), QStringLiteral("Tower"), true);
    // Counted after the preference itself is stored, so that any difference later comes from
    // start-up alone.
    const quint64 before = XMLPreferences::WriteCount();
    startWith({"Castle", "Tower", "Global Dice Set"});
    EXPECT_EQ(current(), QStringLiteral("Tower"));
    EXPECT_EQ(XMLPreferences::WriteCount(), before);
}

TEST_F(DiceSetCacheTest, SelectingCutsTheExtensionAndKeepsTheRequestedLetterCase)
{
    startWith({"Castle", "Tower", "Global Dice Set"});
    struct Case {
        const char *name;
        QString request;
        QString current;
    };
    // Everything from ".xml" on is cut, in any letter case: "Tower.xml.bak" becomes "Tower". The
    // last row finds the set "Castle" but keeps the spelling asked for, so the current name and
    // the preference can differ in case from the cache's key.
    const std::vector<Case> cases = {
        {"extension in capitals", "Castle.XML", "Castle"},
        {"text after the extension", "Tower.xml.bak", "Tower"},
        {"other letter case", "castle", "castle"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cache_DiceSets::DiceSets_SetCurSet(c.request);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(preference(), c.current);
    }
    // The current name is now "castle" from the last row. The comparison ignores both letter case
    // and extension, and takes either a string or a file item.
    EXPECT_TRUE(Cache_DiceSets::DiceSets_IsCurSet(QStringLiteral("CASTLE.xml")));
    EXPECT_TRUE(Cache_DiceSets::DiceSets_IsCurSet(diceSetFile(QStringLiteral("Castle.xml"))));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_IsCurSet(QStringLiteral("Tower.xml")));
    // An empty name stands for the current set, so both look-ups must give the same object.
    EXPECT_EQ(Cache_DiceSets::DiceSets_GetDiceSet(QString()), Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")));
}

TEST_F(DiceSetCacheTest, TheChosenSetIsWrittenToThePreferencesFileAtOnce)
{
    startWith({"Castle", "Tower", "Global Dice Set"});
    // The file on disk is read, not the preferences in memory, which would show the new name even
    // if nothing had been written.
    const QString prefsFile = QDir(AppPaths::preferencesFolder()).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    EXPECT_TRUE(readFile(prefsFile).contains("<string>Castle</string>"));
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Tower"));
    EXPECT_EQ(preference(), QStringLiteral("Tower"));
    const QByteArray written = readFile(prefsFile);
    EXPECT_TRUE(written.contains("<string>Tower</string>"));
    // The new name replaces the old one; the file does not gather one entry for each selection.
    EXPECT_FALSE(written.contains("Castle"));
}

TEST_F(DiceSetCacheTest, SelectingTheCurrentSetAgainDoesNothing)
{
    startWith({"Castle", "Global Dice Set"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    rollerCalls.clear();
    // The preference is made to differ from the current set on purpose. If selecting "CASTLE" did
    // any work, it would write over "elsewhere".
    XMLPreferences::SetPrefString(QStringLiteral("DiceSet"), QStringLiteral("elsewhere"), false);
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("CASTLE"));
    EXPECT_TRUE(rollerCalls.isEmpty());
    EXPECT_EQ(preference(), QStringLiteral("elsewhere"));
    // The stored spelling stays "Castle", because nothing was selected. A different spelling is
    // taken over only when the current set really changes.
    EXPECT_EQ(current(), QStringLiteral("Castle"));
}

TEST_F(DiceSetCacheTest, ASelectionRunsTheOutgoingAndIncomingButtonEventsOnce)
{
    startWith({"Castle", "Tower", "Global Dice Set"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    rollerCalls.clear();
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Tower"));
    // The order matters: the outgoing set's close event runs first, then the captions change, and
    // the incoming set's open event runs last, when its buttons are in place.
    EXPECT_EQ(rollerCalls, QStringList({"close:Castle", "captions", "open:Tower"}));
}

TEST_F(DiceSetCacheTest, AnUnknownNameFallsBackToDefaultSetWithEventsOnceEach)
{
    startWith({"Castle", "Default Set", "Global Dice Set"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    rollerCalls.clear();
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Nowhere"));
    EXPECT_EQ(current(), QStringLiteral("Default Set"));
    // The fall-back happens inside one selection. Castle closes once although two names were
    // tried, and no event runs for "Nowhere".
    EXPECT_EQ(rollerCalls, QStringList({"close:Castle", "captions", "open:Default Set"}));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DiceSetCacheTest, AnUnknownNameWithoutDefaultSetKeepsTheCurrentSet)
{
    startWith({"Castle", "Global Dice Set"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    rollerCalls.clear();
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Nowhere"));
    EXPECT_EQ(current(), QStringLiteral("Castle"));
    EXPECT_EQ(console(), QStringList({"Could not find the diceset named 'Nowhere'.  The dice set will remain the "
                                      "current dice set."}));
    // Castle's close event has already run when the search fails, so its open event runs again to
    // leave the set open as before. The captions are not refreshed, since the buttons stay the
    // same.
    EXPECT_EQ(rollerCalls, QStringList({"close:Castle", "open:Castle"}));
}

TEST_F(DiceSetCacheTest, SelectingAMissingDefaultSetTakesTheFirstCachedSet)
{
    startWith({"Castle", "Global Dice Set"});
    // Another set is made current first, so that the request for "Default Set" has to change
    // something or fail.
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Global Dice Set"));
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Default Set"));
    // The first key is asked of the cache rather than written out, so the test does not depend on
    // the order in which the folder was read. Unlike an unknown name, a missing "Default Set"
    // gives no message.
    const QString first = Cache_DiceSets::gCache_DiceSets()->key(0);
    EXPECT_EQ(current(), first);
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DiceSetCacheTest, OfTwoFilesForOneSetTheEarlierItemInItsFolderStays)
{
    writeSet(QStringLiteral("A/Castle.xml"), QStringLiteral("from A"));
    writeSet(QStringLiteral("B/Castle.xml"), QStringLiteral("from B"));
    Cache_DiceSets::Initialize();
    // Both files yield the key "Castle". The one met first, in folder A, is kept, and the later
    // one does not replace it.
    EXPECT_EQ(marker(QStringLiteral("Castle")), QStringLiteral("from A"));
}

TEST_F(DiceSetCacheTest, MalformedAndPictureFilesAreSkipped)
{
    writeSet(QStringLiteral("Castle.xml"));
    // The tags are never closed, so this file fails in the XML reader itself. The dot file below
    // parses, but is passed over because of its name.
    writeFile(diceSetsPath(QStringLiteral("Broken.xml")), "<Root><GeneralInfo Type=\"GeneralInfo\">");
    writeFile(diceSetsPath(QStringLiteral("map.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    writeFile(diceSetsPath(QStringLiteral(".hidden.xml")), "<Root/>");
    Cache_DiceSets::Initialize();
    // One bad neighbour must not stop the load: the good set is still there.
    EXPECT_TRUE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Broken")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("map.png")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral(".hidden")));
}

// XML data files of other kinds that a user may save among the dice sets.
struct ForeignFile {
    const char *name;
    QByteArray contents;
};

// The order matters: AnUnreadableOnlyDefaultSetIsKeptAsABackupBeforeANewSetReplacesIt takes the
// last entry with back(), so "Default Set.xml" has to stay at the end. Its root differs from the
// others', and its name is one the cache would use for a set of its own. The first three have the
// usual root and differ from a dice set only in their header or tables.
std::vector<ForeignFile> foreignFiles()
{
    const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n";
    return {
        {"Weapons.xml", start + "<GeneralInfo Type=\"GeneralInfo\"><CacheType Type=\"Integer\">-1</CacheType>"
                                "<FileType Type=\"String\">TableFile</FileType></GeneralInfo>\n"
                                "<Table Type=\"Table\"><Name Type=\"String\">Weapons</Name>"
                                "<NumRows Type=\"Integer\">0</NumRows><NumColumns Type=\"Integer\">0</NumColumns>"
                                "<Value Type=\"String\">Sword</Value></Table>\n</Root>\n"},
        {"Loot.xml", start + "<GeneralInfo Type=\"GeneralInfo\"><FileType Type=\"String\">MultiTableFile</FileType>"
                             "</GeneralInfo>\n<Tables Type=\"MultiTable\"><subtable Type=\"Table\">"
                             "<Name Type=\"String\">Gems</Name><NumRows Type=\"Integer\">0</NumRows>"
                             "<NumColumns Type=\"Integer\">0</NumColumns><Value Type=\"String\">Ruby</Value>"
                             "</subtable></Tables>\n</Root>\n"},
        {"Directives.xml", start + "<GeneralInfo Type=\"GeneralInfo\"><CacheType Type=\"Integer\">1</CacheType>"
                                   "<FileType Type=\"String\">MultiTableFile</FileType></GeneralInfo>\n</Root>\n"},
        {"Default Set.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.2\">"
                            "<key>ChatPort</key><integer>2444</integer></xmldict>\n"},
    };
}

TEST_F(DiceSetCacheTest, AForeignFileAmongTheDiceSetsIsNeverWrittenOver)
{
    writeSet(QStringLiteral("Castle.xml"));
    writeSet(QStringLiteral("Global Dice Set.xml"));
    for (const ForeignFile &file : foreignFiles())
        writeFile(diceSetsPath(QString::fromUtf8(file.name)), file.contents);
    Cache_DiceSets::Initialize();
    // A button edit and the quit write the sets.
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    // Setting a table value writes Castle's file right away, and the Close below writes the sets
    // again: two chances to touch a foreign file.
    Cache_DiceSets::DiceSets_CurDiceSet()->SetTableValue(QStringLiteral("Buttons"), 0, QStringLiteral("Gate"),
                                                         QStringLiteral("Dice Roll Name"));
    Caches::Close();

    // The list is unchanged: no file was renamed, backed up or added. With Castle to fall back on,
    // nothing has to take the place of "Default Set.xml".
    EXPECT_EQ(diceSetFiles(), QStringList({"Castle.xml", "Default Set.xml", "Directives.xml", "Global Dice Set.xml",
                                           "Loot.xml", "Weapons.xml"}));
    // Copied before the loop, whose failing look-ups walk the folders again and could add
    // messages.
    const QStringList messages = console();
    for (const ForeignFile &file : foreignFiles()) {
        SCOPED_TRACE(file.name);
        const QString name = QString::fromUtf8(file.name);
        EXPECT_EQ(readFile(diceSetsPath(name)), file.contents);
        // Cutting ".xml" gives the name a set from this file would have: "Loot.xml" must not be
        // found as "Loot".
        EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(name.chopped(4)));
        // The user is told which file was left alone, once.
        const QString path = diceSetFile(name)->NativePath();
        // Two filters in a row keep just the messages with both the phrase and this file's path,
        // so a message about another file does not count.
        EXPECT_EQ(messages.filter(QStringLiteral("is not a dice set")).filter(path).size(), 1) << messages.join("\n---\n").toStdString();
    }
    // The reader's own reports name the file they are about.
    for (const QString &error : errors())
        EXPECT_TRUE(error.endsWith(diceSetFile(QStringLiteral("Default Set.xml"))->NativePath())) << error.toStdString();
}

TEST_F(DiceSetCacheTest, AnUnreadableOnlyDefaultSetIsKeptAsABackupBeforeANewSetReplacesIt)
{
    const QByteArray damaged = "<Root><GeneralInfo Type=\"GeneralInfo\">";
    const QByteArray foreign = foreignFiles().back().contents;
    // One file cannot be parsed at all; the other parses but is no dice set. Both must end the
    // same way.
    for (const QByteArray &old : {damaged, foreign}) {
        SCOPED_TRACE(old.toStdString());
        // The second round needs an empty folder. The listing includes the backup files, so those
        // of the first round go too.
        for (const QString &name : diceSetFiles())
            QFile::remove(diceSetsPath(name));
        // An older backup is kept too: the new one is numbered.
        writeFile(diceSetsPath(QStringLiteral("Default Set.xml.bak")), "older backup");
        writeFile(diceSetsPath(QStringLiteral("Default Set.xml")), old);
        Cache_DiceSets::Initialize();

        EXPECT_EQ(current(), QStringLiteral("Default Set"));
        // With no other set to use, the cache needs the name "Default Set" for a new file. The old
        // file moves aside first, and as ".bak" is taken it becomes ".bak1".
        EXPECT_EQ(diceSetFiles(), QStringList({"Default Set.xml", "Default Set.xml.bak", "Default Set.xml.bak1",
                                               "Global Dice Set.xml"}));
        EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Default Set.xml.bak"))), QByteArray("older backup"));
        EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Default Set.xml.bak1"))), old);
        // The old contents have no "Buttons", so this text shows that a new set now stands under
        // the name.
        EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).contains("Buttons"));
        // Drops the cache so that Initialize loads the folder afresh in the next round.
        Cache_DiceSets::Forget();
    }
}

TEST_F(DiceSetCacheTest, LinkLoopsAmongTheDiceSetsAreReadOnce)
{
    writeSet(QStringLiteral("Castle.xml"), QStringLiteral("castle"));
    writeSet(QStringLiteral("Global Dice Set.xml"));
    writeSet(QStringLiteral("Sub/Tower.xml"), QStringLiteral("tower"));
    writeSet(QStringLiteral("Twin/Keep.xml"), QStringLiteral("keep"));
    const QString sets = diceSetsPath();
    // Two links lead back to the folder itself, one leads up from Sub, and Sub and Twin link to
    // each other. A walk that did not remember where it had been would go round through ever
    // longer paths.
    ASSERT_TRUE(QFile::link(sets, diceSetsPath(QStringLiteral("Loop A"))));
    ASSERT_TRUE(QFile::link(sets, diceSetsPath(QStringLiteral("Loop B"))));
    ASSERT_TRUE(QFile::link(sets, diceSetsPath(QStringLiteral("Sub/Up"))));
    ASSERT_TRUE(QFile::link(diceSetsPath(QStringLiteral("Twin")), diceSetsPath(QStringLiteral("Sub/To Twin"))));
    ASSERT_TRUE(QFile::link(diceSetsPath(QStringLiteral("Sub")), diceSetsPath(QStringLiteral("Twin/To Sub"))));
    Cache_DiceSets::Initialize();
    QStringList names = Cache_DiceSets::gCache_DiceSets()->keys();
    // Sorted because the test is about which sets were found, not the order of the walk.
    names.sort();
    EXPECT_EQ(names, QStringList({"Castle", "Global Dice Set", "Keep", "Tower"}));
    EXPECT_EQ(marker(QStringLiteral("Tower")), QStringLiteral("tower"));
    // A look-up that misses walks the folders too.
    EXPECT_FALSE(Cache_DiceSets::DiceSets_HasSetNamed(QStringLiteral("Nowhere")));
    // Meeting a folder again through a link is normal and is not reported.
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(DiceSetCacheTest, CurDiceSetAfterAFallbackReturnsTheNewCurrentSet)
{
    startWith({"Castle", "Tower", "Global Dice Set"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Tower"));
    // Both the file and the cache entry have to go. With the file still there, the next look-up
    // that misses would find Tower again.
    QFile::remove(diceSetsPath(QStringLiteral("Tower.xml")));
    Cache_DiceSets::gCache_DiceSets()->remove(QStringLiteral("Tower"));
    // The plain look-up does not fall back: with the current set gone it gives null. Choosing a
    // new current set is left to the call below.
    EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(QString()));

    DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(set);
    EXPECT_NE(current(), QStringLiteral("Tower"));
    // The set returned must belong to the name chosen by the fall-back, not to the one that was
    // current when the call began.
    EXPECT_EQ(set, Cache_DiceSets::DiceSets_GetDiceSet(current()));
}

TEST_F(DiceSetCacheTest, AMissFindsANewFileWithoutDroppingUnsavedChanges)
{
    startWith({"Castle", "Global Dice Set"});
    DiceSetPtr castle = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"));
    castle->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("unsaved"), QStringLiteral("7"));
    // Written after start-up, so the cache can know of this file only by looking in the folder
    // again.
    writeSet(QStringLiteral("Tower.xml"));

    // The first look in the cache misses, the folder is searched, and "Tower.xml" is found without
    // regard to letter case.
    EXPECT_TRUE(Cache_DiceSets::DiceSets_HasSetNamed(QStringLiteral("tower")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_HasSetNamed(QStringLiteral("Nowhere")));
    // The same object, not just an equal one: a full reload would have replaced Castle and lost
    // the change held only in memory.
    EXPECT_EQ(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")), castle);
    EXPECT_TRUE(castle->Table_Variables()->HasKey(QStringLiteral("unsaved")));
}

TEST_F(DiceSetCacheTest, ClosingWritesEverySet)
{
    startWith({"Castle", "Global Dice Set"});
    Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"))
        ->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("gold"), QStringLiteral("250"));
    // The change to gold was made in memory alone; closing is what brings it to the file.
    Caches::Close();
    EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Castle.xml"))).contains("250"));
}

TEST_F(DiceSetCacheTest, WritingADiceSetFileThroughTheCacheFrontReloads)
{
    startWith({"Castle", "Global Dice Set"});
    DiceSetPtr before = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"));
    writeSet(QStringLiteral("Castle.xml"), QStringLiteral("edited"));
    // 2 is the cache type a new dice set carries in its general info, so this call reloads the
    // dice sets.
    Caches::UpdateSingleCache(2);
    // A reload builds new objects. A pointer taken earlier still works but no longer belongs to
    // the cache, so callers should fetch the set again.
    EXPECT_NE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")), before);
    EXPECT_EQ(marker(QStringLiteral("Castle")), QStringLiteral("edited"));
}

TEST_F(DiceSetCacheTest, ASetSavedAnewIsReadAgainInStepsAndTakesItsPlaceAtTheEnd)
{
    startWith({"Castle", "Tower", "Global Dice Set"});
    DiceSetPtr before = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"));
    const QString chosen = current();
    writeLargeSet(QStringLiteral("Castle.xml"), QStringLiteral("edited"));
    // Nothing is complete yet: the result is a function to call repeatedly. It returns true while
    // work remains, and the call that returns false has put the new set in place.
    const auto step = Cache_DiceSets::ReloadInSteps(diceSetFile(QStringLiteral("Castle.xml")));
    int steps = 0;
    while (step()) {
        ++steps;
        // Until the end the cache holds what it held.
        ASSERT_EQ(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")), before);
    }
    // More than ten rounds show that the reading really is divided up, so a caller can do other
    // work between steps.
    EXPECT_GT(steps, 10);
    const DiceSetPtr after = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"));
    EXPECT_NE(after, before);
    EXPECT_EQ(marker(QStringLiteral("Castle")), QStringLiteral("edited"));
    EXPECT_GT(after->Table_Variables()->NumRows(), 20000);
    const QStringList names = Cache_DiceSets::gCache_DiceSets()->keys();
    // Castle was first and is now last: the set read again is taken out and added at the end,
    // while the others keep their order.
    EXPECT_EQ(names, QStringList({"Tower", "Global Dice Set", "Castle"}));
    // Replacing a set's object must not change which set is selected.
    EXPECT_EQ(current(), chosen);

    // As a load at once reads it.
    Caches::UpdateSingleCache(2);
    // Reading in steps and loading everything at once must leave the same keys in the same order,
    // so that it makes no difference which one was used.
    EXPECT_EQ(Cache_DiceSets::gCache_DiceSets()->keys(), names);
    EXPECT_EQ(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"))->Table_Variables()->NumRows(),
              after->Table_Variables()->NumRows());
    EXPECT_EQ(current(), chosen);
    EXPECT_TRUE(console().isEmpty()) << console().join('\n').toStdString();
}

TEST_F(DiceSetCacheTest, WhileASetIsReadAgainTheSetItsSaveReplacedIsNotWrittenOverIt)
{
    startWith({"Castle", "Tower", "Global Dice Set"});
    DiceSetPtr castle = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"));
    DiceSetPtr tower = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Tower"));
    writeLargeSet(QStringLiteral("Castle.xml"), QStringLiteral("edited"));
    // The saved bytes are the reference: any write by the old set would change them, because its
    // marker and its number of variables differ.
    const QByteArray saved = readFile(diceSetsPath(QStringLiteral("Castle.xml")));
    const auto step = Cache_DiceSets::ReloadInSteps(diceSetFile(QStringLiteral("Castle.xml")));
    // Five steps in, the reload has begun but is not finished. The ASSERT guards this: were the
    // file read sooner, the writes below would no longer fall in the middle of a reload.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(step());
    // A variable set on the old sets meanwhile: the replaced one's change
    // goes with it; the other set's is written, and read once the steps end.
    castle->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("marker"), QStringLiteral("stale"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle);
    tower->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("marker"), QStringLiteral("rolled"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(tower);
    // Checked before the steps go on, so it is the write itself that was held back, not a later
    // reload that repaired the file.
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Castle.xml"))), saved);
    // The loop needs no body: the condition does each step until nothing is left.
    while (step()) {
    }
    EXPECT_EQ(marker(QStringLiteral("Castle")), QStringLiteral("edited"));
    EXPECT_EQ(marker(QStringLiteral("Tower")), QStringLiteral("rolled"));
    // The old set still knows the file as it read it before the save: it
    // is not written over the save. The set read again is written as ever.
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle);
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Castle.xml"))), saved);
    const DiceSetPtr readAgain = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"));
    // The new object must differ from the old one, or the write below would prove nothing about
    // the set that was read again.
    ASSERT_TRUE(readAgain && readAgain != castle);
    readAgain->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("marker"), QStringLiteral("again"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(readAgain);
    EXPECT_TRUE(readFile(diceSetsPath(QStringLiteral("Castle.xml"))).contains("again"));
}

TEST_F(DiceSetCacheTest, StoringNothingIsRefused)
{
    startWith({"Global Dice Set"});
    Cache_DiceSets::DiceSets_AddUpdateDiceSet(nullptr);
    // The null is reported and dropped, and the call returns normally.
    EXPECT_EQ(console(), QStringList({"newSet = nil in DiceSets_AddUpdateDiceSet"}));
}

TEST_F(DiceSetCacheTest, BeforeInitializeNothingIsCachedOrRead)
{
    writeSet(QStringLiteral("Castle.xml"));
    // There is no cache object at all before Initialize, not just an empty one, so code that uses
    // it directly has to test for null.
    EXPECT_FALSE(Cache_DiceSets::gCache_DiceSets());
    // The file is on disk, yet the miss does not search the folder: finding new files works only
    // once the cache has started.
    EXPECT_FALSE(Cache_DiceSets::DiceSets_HasSetNamed(QStringLiteral("Castle")));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")));
}

} // namespace
