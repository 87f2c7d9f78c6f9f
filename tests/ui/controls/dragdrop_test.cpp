// Dragging dice buttons onto each other in a temporary dice set: swaps,
// copies and the counters that follow them.
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetsfixture.h"
#include "tables/tableclass.h"
#include "ui/controls/drag_n_drop_module.h"

#include <QObject>

namespace {

using namespace Drag_N_Drop_Module;

// Runs the drop handler DoDrag against a real dice set and checks what it leaves behind. A test
// fills rows of the current button table with setButton, then calls drop, which puts the source
// row, target row and drag message into the module's shared state and calls DoDrag without any
// mouse events. The results are read back from the button table, the variable table, the list of
// redraw requests and the saved XML file. The drag state and the button refresher belong to the
// module and not to the fixture, so TearDown has to reset them before the next test.
class DragDropTest : public DiceSetsTest
{
protected:
    QList<int> refreshed;
    QObject roller;

    void SetUp() override
    {
        DiceSetsTest::SetUp();
        Cache_DiceSets::Initialize();
        Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Default Set"));
        clearConsole();
        // The callback records a row only when the target is this fixture's roller. It captures
        // this, so it must not stay registered after the fixture is gone.
        SetButtonRefresher([this](QObject *target, int index) {
            if (target == &roller)
                refreshed.append(index);
        });
    }
    void TearDown() override
    {
        SetButtonRefresher({});
        IsDragging() = false;
        DiceSetsTest::TearDown();
    }
    static DiceSetPtr set() { return Cache_DiceSets::DiceSets_CurDiceSet(); }
    static TablePtr buttons() { return Cache_DiceSets::DiceSets_CurButtons(); }
    static void setButton(int row, const QString &name, const QString &style)
    {
        // The table is sized for the row first, because the two writes below address it by
        // position.
        Cache_DiceSets::DiceSets_SizeButtonTable(row);
        buttons()->SetValueForKey_ByKeyPos(row, name, QStringLiteral("Dice Roll Name"));
        buttons()->SetValueForKey_ByKeyPos(row, style, QStringLiteral("Button Style"));
    }
    static QString name(int row) { return buttons()->ValueForKey_ByKeyPos(row, QStringLiteral("Dice Roll Name")).toString(); }
    static QString variable(const QString &n)
    {
        return set()->Table_Variables()->ValueForKey(n, QString()).toString();
    }
    // Sets the whole drag state each time, so a test may call it repeatedly. It does not clear
    // IsDragging afterwards; TearDown does that.
    void drop(int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        IsDragging() = true;
        DragMessage() = QString::fromLatin1(kDiceButtonDrag);
        DragFrom() = Variant(from);
        DragTarget() = Variant(to);
        DoDrag(&roller, modifiers);
    }
    QByteArray file() const { return readFile(diceSetsPath(QStringLiteral("Default Set.xml"))); }
};

TEST_F(DragDropTest, PlainDropSwapsTheTwoButtonsRedrawsThemAndWritesTheSet)
{
    setButton(2, QStringLiteral("Attack"), QStringLiteral("Normal"));
    setButton(5, QStringLiteral("Damage"), QStringLiteral("Normal"));
    drop(2, 5);
    EXPECT_EQ(name(2), QStringLiteral("Damage"));
    EXPECT_EQ(name(5), QStringLiteral("Attack"));
    // Each of the two rows is redrawn once, the source before the target.
    EXPECT_EQ(refreshed, (QList<int>{2, 5}));
    EXPECT_TRUE(file().contains("Attack"));
    EXPECT_TRUE(errors().isEmpty());
}

// A counter without a name keeps its value in a variable named after its row, padded to three
// digits. Moving it from row 3 to row 8 must therefore turn CounterValue_003 into
// CounterValue_008, or the button would lose its count.
TEST_F(DragDropTest, MovingANamelessCounterMovesItsValueToTheNewPosition)
{
    setButton(3, QString(), QStringLiteral("Counter"));
    set()->SetVariableValue_by_roll_string(QStringLiteral("CounterValue_003"), QStringLiteral("12"), true);
    drop(3, 8);
    EXPECT_EQ(variable(QStringLiteral("CounterValue_008")), QStringLiteral("12"));
    EXPECT_FALSE(set()->HasVariable(QStringLiteral("CounterValue_003")));
    EXPECT_EQ(buttons()->ValueForKey_ByKeyPos(8, QStringLiteral("Button Style")).toString(), QStringLiteral("Counter"));
}

// The Alt key makes the drop a copy, which overwrites the button in row 4. Hits2 already has a
// variable, so the copy of Hits becomes Hits3 and starts with the value 7, while the original
// keeps its own.
TEST_F(DragDropTest, CopyingACounterRenamesItPastTakenNamesAndCarriesItsValue)
{
    setButton(1, QStringLiteral("Hits"), QStringLiteral("Counter"));
    setButton(4, QStringLiteral("Old"), QStringLiteral("Normal"));
    set()->SetVariableValue_by_roll_string(QStringLiteral("CounterValue_Hits"), QStringLiteral("7"), true);
    set()->SetVariableValue_by_roll_string(QStringLiteral("CounterValue_Hits2"), QStringLiteral("1"), true);
    drop(1, 4, Qt::AltModifier);
    EXPECT_EQ(name(1), QStringLiteral("Hits"));
    EXPECT_EQ(name(4), QStringLiteral("Hits3"));
    EXPECT_EQ(variable(QStringLiteral("CounterValue_Hits3")), QStringLiteral("7"));
    EXPECT_EQ(variable(QStringLiteral("CounterValue_Hits")), QStringLiteral("7"));
}

TEST_F(DragDropTest, CopyingAPlainButtonKeepsItsNameAndMakesNoVariable)
{
    setButton(0, QStringLiteral("Fireball"), QStringLiteral("Normal"));
    const int variablesBefore = set()->Table_Variables()->NumRows();
    drop(0, 6, Qt::ControlModifier);
    EXPECT_EQ(name(6), QStringLiteral("Fireball"));
    EXPECT_EQ(name(0), QStringLiteral("Fireball"));
    EXPECT_EQ(set()->Table_Variables()->NumRows(), variablesBefore);
}

// A number at the end of the name is dropped and counting starts again at 2, keeping a space if
// there was one: "Hits 10" gives "Hits 2", not "Hits 11". "Orc 1" first gives "Orc 2", which is
// taken, and so ends as "Orc 3".
TEST_F(DragDropTest, CopiedCounterNames)
{
    const QStringList taken = {"Hits2", "Orc 2"};
    auto exists = [&](const QString &n) { return taken.contains(n, Qt::CaseInsensitive); };
    const std::vector<std::pair<QString, QString>> cases = {
        {"Hits", "Hits3"}, {"Hits 10", "Hits 2"}, {"Orc 1", "Orc 3"}, {"A9", "A2"}, {"x", "x2"}};
    for (const auto &[from, to] : cases)
        EXPECT_EQ(CopiedCounterName(from, exists), to) << from.toStdString();
}

TEST_F(DragDropTest, DropsOutsideOurOwnDragOrWithOtherDataChangeNothing)
{
    setButton(2, QStringLiteral("Attack"), QStringLiteral("Normal"));
    setButton(5, QStringLiteral("Damage"), QStringLiteral("Normal"));
    drop(2, 5);
    IsDragging() = false; // the drag ended; the indices of that drop stay set
    DoDrag(&roller, Qt::NoModifier);
    // The first drop left Damage in row 2. Had the second call acted on the old indices, it would
    // have swapped the rows back and Attack would be here.
    EXPECT_EQ(name(2), QStringLiteral("Damage"));

    IsDragging() = true;
    DragMessage() = QStringLiteral("SomethingElse");
    DoDrag(&roller, Qt::NoModifier);
    EXPECT_EQ(name(2), QStringLiteral("Damage"));
    EXPECT_EQ(refreshed.size(), 2);
}

} // namespace
