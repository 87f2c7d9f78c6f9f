// Dice sets inside real rolls: what a roll leaves on the stack of temporary
// variable sets once it has ended, and variables that name each other.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicescripts.h"
#include "model/classtags.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/termsetup.h"
#include "dice/sets/cache_directives.h"
#include "model/generalinfoclass.h"
#include "platform/clock.h"
#include "storage/datafolders.h"
#include "storage/openwindows.h"
#include "storage/tablefiles.h"
#include "tables/tableclass.h"

#include <QDateTime>
#include <QFile>

namespace {

using SetsInRollsTest = DiceSetsRealEngineTest;

// A window that takes notice of changed cache files: every write of a
// dice-set file tells it, so it counts the writes of "Default Set".
class WriteWatcher : public OpenWindow
{
public:
    WriteWatcher() { OpenWindows::instance().registerWindow(*this); }
    QString windowClassName() const override { return QStringLiteral("NoteW"); }
    bool isModifiedDotWindow() const override { return true; }
    void cacheChanged(const FolderItemPtr &file) override
    {
        if (file && file->Name() == QLatin1String("Default Set.xml"))
            ++told;
    }
    void showInFront() override {}
    int told = 0;
};

TEST_F(SetsInRollsTest, TemplateVariableSetsEndWithTheRollThatOpenedThem)
{
    for (const QString &text : {QStringLiteral(":Template=[hp, Number]:3"),
                                QStringLiteral(":Template=[a]{1==1,[b]}:2;:Template=[c,String]:4")}) {
        SCOPED_TRACE(text.toStdString());
        const RollPtr r = roll(text);
        EXPECT_GT(r->GetValue(), 0);
        EXPECT_TRUE(Cache_TempVariables::sequence().isEmpty());
    }
}

TEST_F(SetsInRollsTest, VariablesThatNameEachOtherStopWithOneMessage)
{
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("ping"), QStringLiteral("$pong$+1"));
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("pong"), QStringLiteral("$ping$+1"));
    // The whole chain cut at the depth limit counts 0; the rest of the roll counts.
    EXPECT_EQ(roll(QStringLiteral("$ping$"))->GetValue(), 0);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("more than 64")));
    clearConsole();
    EXPECT_EQ(roll(QStringLiteral("$ping$+5"))->GetValue(), 5);
    EXPECT_EQ(errors().size(), 1);
    // The next roll works normally.
    clearConsole();
    EXPECT_EQ(roll(QStringLiteral("2+3"))->GetValue(), 5);
    EXPECT_TRUE(console().isEmpty());
}

// A hand edit of the directives file reaches the rolls within a second; the
// file is not looked at on every roll.
TEST_F(SetsInRollsTest, RollsSeeAHandEditedDirectivesFileWithinASecond)
{
    qint64 ticks = 10'000'000;
    Clock::setTicksSource([&ticks] { return ticks; });
    const std::shared_ptr<void> realClockAgain(nullptr, [](void *) { Clock::setTicksSource({}); });
    const auto sortValue = [] {
        const TablePtr table = Cache_Directives::Directives_GetDefault();
        return table->thisTable.at(table->GetRowNumber(QStringLiteral("Sort"), 0), 1).toString();
    };
    roll(QStringLiteral("1"));
    EXPECT_EQ(sortValue(), QStringLiteral("Descending"));

    TablePtr edited = TableClass::New(2, 2);
    edited->SetColumnName(0, QStringLiteral("Directive"));
    edited->SetColumnName(1, QStringLiteral("Value"));
    edited->SetValueForKey_ByRowCol(0, QStringLiteral("Sort"), 0);
    edited->SetValueForKey_ByRowCol(0, QStringLiteral("Ascending"), 1);
    edited->SetValueForKey_ByRowCol(1, QStringLiteral("SortMulti"), 0);
    edited->SetValueForKey_ByRowCol(1, QStringLiteral("None"), 1);
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = Cache_Directives::kFileName;
    header->FileType = QStringLiteral("TableFile");
    ASSERT_TRUE(FileNames_PathsModule::WriteTable(FileNames_PathsModule::TableDataFolder("User_Data"), edited, header));
    QFile file(tableDataPath(Cache_Directives::kFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    file.close();

    ticks += 30; // half a second later: the file is not looked at
    roll(QStringLiteral("1"));
    EXPECT_EQ(sortValue(), QStringLiteral("Descending"));
    ticks += 30; // a second after the last look
    roll(QStringLiteral("1"));
    EXPECT_EQ(sortValue(), QStringLiteral("Ascending"));
}

TEST_F(SetsInRollsTest, ScriptsOfASetSurviveARollThatWritesAVariableByteForByte)
{
    // Without the script runtime the set's scripts are elements of an
    // unknown class: the file written after the roll keeps them all.
    XMLmodule::RegisterClassTag(DiceScripts::kScriptTag, 21, {}, {});
    const QByteArray original = fixture(QStringLiteral("castle.xml"));
    ASSERT_TRUE(original.contains("ScriptFileClass"));
    writeFile(diceSetsPath(QStringLiteral("Default Set.xml")), original);
    Cache_DiceSets::Initialize();
    clearConsole();

    const RollPtr r = roll(QStringLiteral("$hp$=5"));
    EXPECT_EQ(r->GetValue(), 5);
    QByteArray expected = original;
    expected.replace("<Value Type=\"String\">12</Value>", "<Value Type=\"String\">5</Value>");
    EXPECT_EQ(readFile(diceSetsPath(QStringLiteral("Default Set.xml"))).toStdString(), expected.toStdString());
}

TEST_F(SetsInRollsTest, ABracketRerunningAnAssignmentEndsPromptlyWithTheVariableSet)
{
    // Every rerun stores a roll that holds the one before: the stored roll
    // is kept from nesting without bound, so the thousand reruns end at once.
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("x"), QStringLiteral("0"));
    const RollPtr r = roll(QStringLiteral("[$x$ += 1]<1"));
    EXPECT_GE(r->GetValue(), 1000);
    EXPECT_EQ(roll(QStringLiteral("$x$"))->GetValue(), r->GetValue());
}

TEST_F(SetsInRollsTest, BracketsRerunningAssignmentsEndWithTheBudgetsMessage)
{
    // Each rerun copies the roll it stores: the copies count against the
    // roll's work, so the first bracket makes all its reruns and the others
    // few before the roll ends with one message.
    for (const char *name : {"x", "y", "z"})
        set()->Table_Value_Update(QStringLiteral("Variables"), QString::fromLatin1(name), QStringLiteral("0"));
    clearConsole();
    const RollPtr r = roll(QStringLiteral("[$x$ += 1]<1 + [$y$ += 1]<1 + [$z$ += 1]<1"));
    ASSERT_EQ(console().size(), 1);
    EXPECT_TRUE(console().first().startsWith(QStringLiteral("This roll asks for more work than one roll may do")));
    const double x = roll(QStringLiteral("$x$"))->GetValue();
    const double y = roll(QStringLiteral("$y$"))->GetValue();
    const double z = roll(QStringLiteral("$z$"))->GetValue();
    EXPECT_EQ(x, 1001);
    EXPECT_LT(y + z, 500);
    EXPECT_EQ(r->GetValue(), x + y + z);
}

TEST_F(SetsInRollsTest, ReferencesToAVariableOfManyDiceEndWithTheBudgetsMessage)
{
    // The hundred thousand dice spend most of the budget: the variable keeps
    // their number alone, and each reference shows that number, not the dice.
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("x"), QStringLiteral("0"));
    clearConsole();
    QString text = QStringLiteral("[$x$ = 100000d6]; $x$");
    for (int i = 1; i < 200; ++i)
        text += QStringLiteral("+$x$");
    const RollPtr r = roll(text);
    ASSERT_EQ(console().size(), 1);
    EXPECT_TRUE(console().first().startsWith(QStringLiteral("This roll asks for more work than one roll may do")));
    const double x = roll(QStringLiteral("$x$"))->GetValue();
    EXPECT_GE(x, 100000);
    EXPECT_LE(x, 600000);
    // The roll counts its first expression; the second adds up the references.
    EXPECT_EQ(r->GetValue(), x);
    const VariantListPtr expressions = r->Calculators();
    ASSERT_EQ(expressions->Count(), 2);
    EXPECT_EQ(expressions->ListData.at(1).as<Calculator>()->GetValue(), 200 * x);
}

TEST_F(SetsInRollsTest, AVariableSetAfterTheBudgetIsSpentHoldsTheValueTheRollShows)
{
    // The dice of the assignment spend the whole budget: the variable still
    // holds the number the roll shows.
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("x"), QStringLiteral("0"));
    const RollPtr r = roll(QStringLiteral("$x$ = 3d6 + 40[1000d[31d6]]"));
    EXPECT_GT(r->GetValue(), 0);
    EXPECT_EQ(roll(QStringLiteral("$x$"))->GetValue(), r->GetValue());
}

TEST_F(SetsInRollsTest, AVariableSetFromAnotherKeepsItsValueWhenTheOtherChanges)
{
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("x"), QStringLiteral("0"));
    set()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("y"), QStringLiteral("0"));
    roll(QStringLiteral("$x$ = 5; $y$ = $x$ + 2; $x$ = 1"));
    EXPECT_EQ(roll(QStringLiteral("$y$"))->GetValue(), 7);
    EXPECT_EQ(roll(QStringLiteral("$x$"))->GetValue(), 1);
}

TEST_F(SetsInRollsTest, ARollWritesEachChangedSetOnceWhenItEnds)
{
    // A bracket whose bound is never met reruns its assignment a thousand
    // times; a roll stopped by an error or by its spent budget still keeps
    // the value it stored before.
    const struct {
        const char *text;
        const char *stored; // nil: the roll's own value
    } cases[] = {
        {"[$x$ += 1]<1", nullptr},
        {"$x$=7; 2147483647m1", "7"},
        {"$x$=8; 40[1000d6>9999]", "8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        WriteWatcher watcher;
        // A change outside a roll is written at once.
        ASSERT_TRUE(set()->SetVariableValue_by_roll_string(QStringLiteral("x"), QStringLiteral("0"), true));
        const int oneWrite = watcher.told;
        ASSERT_GT(oneWrite, 0);
        watcher.told = 0;

        const RollPtr r = roll(QString::fromLatin1(c.text));
        EXPECT_EQ(watcher.told, oneWrite);
        const QString expected = c.stored ? QString::fromLatin1(c.stored) : QString::number(r->GetValue());
        const DiceSetPtr reread =
            Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(diceSetFile(QStringLiteral("Default Set.xml")));
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->Table_Variables()->ValueForKey(QStringLiteral("x"), QString()).toString(), expected);
    }
}

} // namespace
