// Creating, renaming, duplicating and deleting dice sets, and the answers of
// the name prompts.
#include "dicesetsfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetmanagement.h"
#include "model/variantlistclass.h"
#include "tables/tableclass.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Prompts are played by building the answer object and passing it to SendData(), which picks the
// action from the name of the caller. The tests then look at the cache, the folder, the trash and
// the console.
class DiceSetManagementTest : public DiceSetsTest
{
protected:
    // The sets are written first and the cache is loaded afterwards, so it holds what was read
    // from the files and not the objects made here. A path may name a subfolder.
    void startWith(const QStringList &setPaths)
    {
        for (const QString &path : setPaths) {
            DiceSetPtr set = DiceSetClass::New();
            // The folder and the last extension are dropped: "Halls/Castle.xml" gives the name
            // "Castle".
            set->SetDiceSetName(QFileInfo(path).completeBaseName(), true);
            set->location = FolderItem::fromPath(diceSetsPath(path));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(diceSetsPath(path)).path()));
            Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
        }
        Cache_DiceSets::Initialize();
        // Loading may leave messages and roller calls; they are cleared so that a test sees just
        // what its own steps cause.
        clearConsole();
        rollerCalls.clear();
    }
    // The entered text is the one element of a list wrapped in a Variant. callerData carries what
    // the prompt was opened for: the old name for a rename, the source set for a duplicate, and
    // nothing for a new set.
    static PromptAnswer answer(const QString &caller, const QString &entered, const Variant &callerData = Variant())
    {
        auto values = std::make_shared<VariantListClass>();
        values->Append(entered);
        PromptAnswer a;
        a.myData = Variant(values);
        a.myMessageCaller = caller;
        a.callerData = callerData;
        return a;
    }
    static DiceSetPtr cached(const QString &name) { return Cache_DiceSets::DiceSets_GetDiceSet(name); }
    static QString current() { return Cache_DiceSets::DiceSets_CurDiceSetString(); }
    // Every file the desktop trash of the test holds.
    QStringList trashed() const
    {
        QStringList names;
        // A missing trash folder yields an empty list, so an empty result also covers the case
        // that nothing was ever trashed. Subfolders aren't searched.
        QDirIterator it(QDir(mAppDir.path()).filePath(QStringLiteral("share/Trash/files")), QDir::Files);
        while (it.hasNext())
            names.append(QFileInfo(it.next()).fileName());
        return names;
    }
};

TEST_F(DiceSetManagementTest, ProposedNamesCountUpFromUntitled)
{
    startWith({"Untitled.xml", "Untitled1.xml", "Global Dice Set.xml"});
    EXPECT_EQ(Cache_DiceSets::DiceSets_GetNextNewDiceSetName(), QStringLiteral("Untitled2"));
    QFile::remove(diceSetsPath(QStringLiteral("Untitled.xml")));
    // Taken names are looked up in the cache, so the removed file has to be followed by a reload.
    // After it the plain "Untitled" is proposed again although "Untitled1" still exists: the first
    // free name wins, not the highest number plus one.
    Cache_DiceSets::LoadCache_DiceSets();
    EXPECT_EQ(Cache_DiceSets::DiceSets_GetNextNewDiceSetName(), QStringLiteral("Untitled"));
}

TEST_F(DiceSetManagementTest, NewNamesAreTrimmedThenCheckedRuleByRule)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    struct Case {
        const char *name;
        QString entered;
        QString trimmed;
        QString message;
    };
    // An empty message means the name is accepted. The order of the rules shows in "a@b:c", which
    // breaks two of them and gets the message for the at sign. Existing names are compared without
    // regard to case.
    const std::vector<Case> cases = {
        {"acceptable", "  Keep  ", "Keep", ""},
        {"blank", "   ", "", "A dice set's name can't be blank."},
        {"at sign before colon", "a@b:c", "a@b:c", "A dice set's name may not contain a @ symbol."},
        {"existing in other case", "CASTLE", "CASTLE", "There is already a dice set with the name \"CASTLE\"."},
        {"colon", "Keep:2", "Keep:2", "A dice set's name may not contain a : (colon) symbol."},
        {"ampersand", "Keep & Moat", "Keep & Moat", "A dice set's name may not contain a & symbol."},
        {"slash", "Keep/Moat", "Keep/Moat", "A dice set's name may not contain a / (slash) symbol."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The check trims its argument in place, even when it refuses the name, so it gets a copy
        // of the case's text.
        QString name = c.entered;
        EXPECT_EQ(Cache_DiceSets::DiceSets_ValidateNewDiceSetName(name), c.message);
        EXPECT_EQ(name, c.trimmed);
    }
}

TEST_F(DiceSetManagementTest, ANewSetGetsTheTrimmedNameAFileAndBecomesCurrent)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    const PromptAnswer a = answer(QStringLiteral("newDiceSetName"), QStringLiteral("  Keep "));
    Cache_DiceSets::SendData(&a);
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Keep.xml"))));
    EXPECT_EQ(current(), QStringLiteral("Keep"));
    EXPECT_TRUE(console().isEmpty());

    // This differs from the set just made in case alone. The refusal shows that the new set is in
    // the cache without a reload.
    const PromptAnswer refused = answer(QStringLiteral("newDiceSetName"), QStringLiteral("keep"));
    Cache_DiceSets::SendData(&refused);
    EXPECT_EQ(console(), QStringList({"There is already a dice set with the name \"keep\"."}));
}

TEST_F(DiceSetManagementTest, RenamingWritesTheNewFileInTheSameFolderAndDeletesTheOld)
{
    // The set lies in a subfolder, so a rename that wrote to the top of the dice set folder would
    // be noticed.
    startWith({"Halls/Castle.xml", "Global Dice Set.xml"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    const PromptAnswer a = answer(QStringLiteral("RenameDiceSet"), QStringLiteral("Fort"), QStringLiteral("Castle"));
    Cache_DiceSets::SendData(&a);

    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Halls/Fort.xml"))));
    EXPECT_FALSE(exists(diceSetsPath(QStringLiteral("Halls/Castle.xml"))));
    // The old file is deleted outright, since its contents live on in Fort.xml. Deleting a set, by
    // contrast, moves its file to the trash.
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_EQ(current(), QStringLiteral("Fort"));
    EXPECT_TRUE(cached(QStringLiteral("Fort")));
    EXPECT_FALSE(cached(QStringLiteral("Castle")));
    EXPECT_TRUE(console().isEmpty());
}

// Another copy of the program wrote the set's file since this one read it:
// what it wrote is in that file only, which the rename keeps (read again
// under the old name) and names in the console; the renamed set is this
// copy's.
TEST_F(DiceSetManagementTest, RenameKeepsTheOldFileThatAnotherCopyWroteSinceItWasRead)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    // The change is made to a duplicate, so the cached set doesn't know of it. The text is then
    // put straight into the file, past the writer and the cache.
    const DiceSetPtr other = Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle"))->Duplicate();
    other->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("fromOther"), QStringLiteral("kept"));
    const QByteArray written = Cache_DiceSets::DiceSetFileText(other).toUtf8();
    writeFile(diceSetsPath(QStringLiteral("Castle.xml")), written);

    // The result is false although Fort.xml gets written: a rename that leaves the old file behind
    // doesn't count as complete.
    EXPECT_FALSE(Cache_DiceSets::DiceSets_RenameDiceSet(QStringLiteral("Castle"), QStringLiteral("Fort")));
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Castle.xml"))), written);
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Fort.xml"))));
    EXPECT_FALSE(readFile(diceSetsPath(QStringLiteral("Fort.xml"))).contains("fromOther"));
    ASSERT_EQ(console().size(), 1) << console().join(u'\n').toStdString();
    EXPECT_TRUE(console().join(u'\n').contains(QStringLiteral("so it was kept beside the renamed set \"Fort\"")));
    EXPECT_TRUE(console().join(u'\n').contains(QDir::toNativeSeparators(diceSetsPath(QStringLiteral("Castle.xml")))));
}

TEST_F(DiceSetManagementTest, RenameKeepsTheOldFileWhenTheNewOneCannotBeWritten)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    // A folder of the target's name makes the write fail, whatever rights the test runs with. The
    // new file must be written before the old one is deleted, or the set would be lost here.
    ASSERT_TRUE(QDir().mkpath(diceSetsPath(QStringLiteral("Fort.xml"))));
    EXPECT_FALSE(Cache_DiceSets::DiceSets_RenameDiceSet(QStringLiteral("Castle"), QStringLiteral("Fort")));

    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));
    EXPECT_TRUE(cached(QStringLiteral("Castle")));
    EXPECT_EQ(current(), QStringLiteral("Castle"));
    EXPECT_FALSE(console().isEmpty()); // the writer's report
}

TEST_F(DiceSetManagementTest, RenameRefusesTheSameNameAndAVanishedSet)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    // The check for existing names includes the set being renamed, so changing just the case of
    // its name is refused too.
    const PromptAnswer same = answer(QStringLiteral("RenameDiceSet"), QStringLiteral("CASTLE"), QStringLiteral("Castle"));
    Cache_DiceSets::SendData(&same);
    EXPECT_EQ(console(), QStringList({"There is already a dice set with the name \"CASTLE\"."}));

    clearConsole();
    // The old name is looked up when the answer arrives, not when the prompt opens; the set may
    // have gone in between.
    const PromptAnswer gone = answer(QStringLiteral("RenameDiceSet"), QStringLiteral("Fort"), QStringLiteral("Moat"));
    Cache_DiceSets::SendData(&gone);
    EXPECT_EQ(console(), QStringList({"There is no current Dice Set named Moat.  It is possible that the set was "
                                      "renamed or deleted while a rename dialog was open.  Please try again."}));
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));
}

TEST_F(DiceSetManagementTest, ADuplicateLandsBesideItsSourceAndBecomesCurrent)
{
    startWith({"Halls/Castle.xml", "Global Dice Set.xml"});
    DiceSetPtr source = cached(QStringLiteral("Castle"));
    source->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("gold"), QStringLiteral("9"));
    // The source is written before its bytes are taken, so file and memory agree and any later
    // difference comes from the duplication.
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(source);
    const QByteArray sourceFile = readFile(diceSetsPath(QStringLiteral("Halls/Castle.xml")));

    const PromptAnswer a = answer(QStringLiteral("DuplicateAnotherSet"), QStringLiteral("Fort"), Variant(source));
    Cache_DiceSets::SendData(&a);
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Halls/Fort.xml"))));
    EXPECT_EQ(current(), QStringLiteral("Fort"));
    DiceSetPtr copy = cached(QStringLiteral("Fort"));
    ASSERT_TRUE(copy);
    // The copy has to be a separate object. If both shared one, naming the copy Fort would rename
    // the source as well.
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->Table_Variables()->ValueForKey(QStringLiteral("gold"), QString()).toString(), QStringLiteral("9"));
    EXPECT_EQ(source->DiceSetName(), QStringLiteral("Castle"));
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Halls/Castle.xml"))), sourceFile);
}

TEST_F(DiceSetManagementTest, DeletingTheCurrentSetTrashesItsFileAndSelectsAnother)
{
    startWith({"Castle.xml", "Tower.xml", "Global Dice Set.xml"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    Cache_DiceSets::DiceSets_DeleteDiceSet(cached(QStringLiteral("Castle")));
    EXPECT_FALSE(exists(diceSetsPath(QStringLiteral("Castle.xml"))));
    EXPECT_EQ(trashed(), QStringList({"Castle.xml"}));
    EXPECT_FALSE(cached(QStringLiteral("Castle")));
    // Which set follows isn't fixed: Tower or the global set would both do, as long as the cache
    // knows it.
    EXPECT_NE(current(), QStringLiteral("Castle"));
    EXPECT_TRUE(cached(current()));
}

TEST_F(DiceSetManagementTest, DeletingTheGlobalSetRecreatesItWithDefaultContent)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    // The variable marks the old set. Its absence afterwards shows that the global set was made
    // anew and not just kept in the cache.
    cached(DiceSetNames::kGlobalSet)->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("x"), QStringLiteral("1"));
    Cache_DiceSets::DiceSets_DeleteDiceSet(cached(DiceSetNames::kGlobalSet));
    DiceSetPtr global = cached(DiceSetNames::kGlobalSet);
    ASSERT_TRUE(global);
    EXPECT_FALSE(global->Table_Variables()->HasKey(QStringLiteral("x")));
    EXPECT_TRUE(exists(diceSetsPath(QStringLiteral("Global Dice Set.xml"))));
}

TEST_F(DiceSetManagementTest, DeletingTheLastOtherSetLeavesTheGlobalSetCurrent)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Castle"));
    Cache_DiceSets::DiceSets_DeleteDiceSet(cached(QStringLiteral("Castle")));
    EXPECT_EQ(current(), QStringLiteral("Global Dice Set"));
    // With no other set left, the global one becomes current and no further default file is
    // created.
    EXPECT_EQ(diceSetFiles(), QStringList({"Global Dice Set.xml"}));
}

TEST_F(DiceSetManagementTest, DeletingANeverWrittenSetLeavesAnItemOfItsNameAlone)
{
    startWith({"Global Dice Set.xml"});
    // A folder bears the name of the new set, which has no file of its own. Deleting by name
    // instead of by a written file would move this folder to the trash.
    ASSERT_TRUE(QDir().mkpath(diceSetsPath(QStringLiteral("Default Set"))));
    Cache_DiceSets::DiceSets_DeleteDiceSet(DiceSetClass::New());
    EXPECT_TRUE(QFileInfo(diceSetsPath(QStringLiteral("Default Set"))).isDir());
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(DiceSetManagementTest, MalformedAnswersAreReported)
{
    startWith({"Castle.xml", "Global Dice Set.xml"});
    PromptAnswer stringControl;
    stringControl.myControl = QStringLiteral("Loot");
    PromptAnswer unknownCaller;
    unknownCaller.myMessageCaller = QStringLiteral("Shuffle");
    // No callerData is given, so the old name is missing. The next answer has one, but it is the
    // number 3. Its caller is in lower case and still reaches the rename, so callers are matched
    // without regard to case.
    PromptAnswer noOldName = answer(QStringLiteral("RenameDiceSet"), QStringLiteral("Fort"));
    PromptAnswer oldNameNotText = answer(QStringLiteral("renamediceset"), QStringLiteral("Fort"), 3);

    // The order of these calls is the order of the expected messages. Eight calls give seven
    // errors, because the refusal to delete a null set goes to the console as a plain message.
    Cache_DiceSets::SendData(&stringControl);
    Cache_DiceSets::SendData(&unknownCaller);
    Cache_DiceSets::SendData(&noOldName);
    Cache_DiceSets::SendData(&oldNameNotText);
    Cache_DiceSets::AddNewDiceSetWithEnteredName(nullptr);
    Cache_DiceSets::DuplicateDiceSetWithEnteredName(nullptr);
    Cache_DiceSets::RenameDiceSet(nullptr);
    Cache_DiceSets::DiceSets_DeleteDiceSet(nullptr);
    EXPECT_EQ(errors(), QStringList({"Cache_DiceSets.SendData : Unknown string control - Loot",
                                     "Cache_DiceSets.SendData : Unknown message myMessageCaller - Shuffle",
                                     "callerData = nil in RenameDiceSet()",
                                     "callerdata is not a string in RenameDiceSet()",
                                     "DICE.AddNewDiceSetWithEnteredName : data = Nil",
                                     "Cache_DiceSets.DuplicateDiceSetWithEnteredName : dn = Nil",
                                     "Cache_DiceSets.RenameDiceSet : dn = Nil"}));
    EXPECT_EQ(console().last(), QStringLiteral("Can not delete a set that does not exist."));
    // None of the malformed answers may have created, renamed or removed a file.
    EXPECT_EQ(diceSetFiles(), QStringList({"Castle.xml", "Global Dice Set.xml"}));
}

} // namespace
