// The dice roller's event scripts outside a press: hovering over a button,
// and the batch runs when another dice set becomes current, seen through a
// recording script runner on the real window.
#include "rollertestsupport.h"

#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesethooks.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "roller/rollerinstall.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

namespace {

// Opens the real roller window and swaps its script runner for one that only records. Tests fill
// cells of the current dice set, send Qt events straight to the buttons and then compare the
// record with the expected runs, order included.
class ButtonEventsTest : public RollerTest
{
protected:
    void SetUp() override
    {
        RollerTest::SetUp();
        w = DiceRollerW::DiceRollerW_();
        // Each run is noted as event, script text and the current button index at that moment, as
        // in "Mouse Enter Event:hello:2". This shows that the index was set before the script ran,
        // not just afterwards.
        DiceRollerW::ScriptRunner() = [this](const ScriptDataPtr &script, const QString &event) {
            ran.append(event + QLatin1Char(':') + script->mScriptText() + QLatin1Char(':')
                       + ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonIndex")));
        };
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it must be gone before the fixture is, and before
        // closing the window can trigger anything.
        DiceRollerW::ScriptRunner() = nullptr;
        DiceSetHooks::SetRollerHooks({});
        if (w)
            w->close();
        // If closing has already destroyed the window, the pointer is null and the delete does
        // nothing.
        delete w.data();
        RollerTest::TearDown();
    }

    static ScriptDataPtr script(const QString &text)
    {
        auto s = ScriptDataClass::New(QStringLiteral("DiceRoll"));
        s->setMScriptText(text);
        return s;
    }
    static QString current() { return ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonIndex")); }
    void enter(int index)
    {
        // The index goes straight into the vector, so it must belong to an existing button.
        Button_vl *b = w->CustomDiceB[size_t(index)];
        QEnterEvent event(QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), b->mapToGlobal(QPointF(3, 3)));
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effects are visible on return.
        QApplication::sendEvent(b, &event);
    }
    void moveOver(int index, QPoint at)
    {
        Button_vl *b = w->CustomDiceB[size_t(index)];
        // No button is held, so this is hovering and not a drag.
        QMouseEvent event(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &event);
    }
    void leave(int index)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(w->CustomDiceB[size_t(index)], &event);
    }

    // Becomes null by itself when the window is destroyed.
    QPointer<DiceRollerW> w;
    QStringList ran;
};

TEST_F(ButtonEventsTest, HoverRunsTheEnterOverAndExitScriptsOfTheButtonWithItsIndexAndMousePosition)
{
    setCell(2, QStringLiteral("Dice Roll"), Variant(QStringLiteral("2d6+1")));
    setCell(2, QStringLiteral("Mouse Enter Event"), Variant(script(QStringLiteral("hello"))));
    setCell(2, QStringLiteral("Mouse Over Event"), Variant(script(QStringLiteral("where"))));
    setCell(2, QStringLiteral("Mouse Exit Event"), Variant(script(QStringLiteral("bye"))));
    w->UpdateButtonCaptions();

    enter(2);
    // The tip is the roll text followed by the hint on its own line.
    EXPECT_EQ(w->CustomDiceB[2]->toolTip(), QStringLiteral("2d6+1\nRight click or Shift click button to edit."));
    moveOver(2, QPoint(17, 4));
    // The position is the one within the button, stored as text.
    EXPECT_EQ(ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonMouseX")), QStringLiteral("17"));
    EXPECT_EQ(ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonMouseY")), QStringLiteral("4"));
    moveOver(2, QPoint(40, 9));
    leave(2);
    // Each of the two moves runs the over script again; repeated moves are not merged.
    EXPECT_EQ(ran, QStringList({"Mouse Enter Event:hello:2", "Mouse Over Event:where:2", "Mouse Over Event:where:2",
                                "Mouse Exit Event:bye:2"}));
    // Leaving does not clear the position: the 40 of the last move remains.
    EXPECT_EQ(ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonMouseX")), QStringLiteral("40"));
}

TEST_F(ButtonEventsTest, AnEmptyHoverScriptMakesItsButtonCurrentAndRunsNothing)
{
    setCell(1, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Quiet")));
    setCell(1, QStringLiteral("Mouse Enter Event"), Variant(script(QString())));
    setCell(4, QStringLiteral("Mouse Enter Event"), Variant(script(QStringLiteral("loud"))));
    w->UpdateButtonCaptions();
    enter(4);
    // Button 4 has to be current first, or the change to 1 below would prove nothing.
    ASSERT_EQ(current(), QStringLiteral("4"));
    enter(1);
    EXPECT_EQ(current(), QStringLiteral("1"));
    EXPECT_EQ(ScriptsModule::GetGlobalVariableString(QStringLiteral("CurrentButtonName")), QStringLiteral("Quiet"));
    // The one entry comes from button 4; the empty script of button 1 left no trace.
    EXPECT_EQ(ran, QStringList{QStringLiteral("Mouse Enter Event:loud:4")});
    EXPECT_TRUE(w->CustomDiceB[1]->toolTip().isEmpty()); // no roll text, no tip

    // A button beyond the table's rows: no tip, no script, the current button stays.
    const int beyond = Cache_DiceSets::DiceSets_CurButtons()->NumRows() + 1;
    // There must be a button at this index, since it is used on the button list next.
    ASSERT_LE(beyond, w->LastButtonIndex());
    // A leftover tip is planted so that the check below sees it cleared, not merely never set.
    w->CustomDiceB[size_t(beyond)]->setToolTip(QStringLiteral("old"));
    enter(beyond);
    EXPECT_TRUE(w->CustomDiceB[size_t(beyond)]->toolTip().isEmpty());
    EXPECT_EQ(current(), QStringLiteral("1"));
    EXPECT_EQ(ran.size(), 1);
}

TEST_F(ButtonEventsTest, ChangingTheDiceSetRunsTheClosedScriptsWithTextThenTheNewSetsOpenedScripts)
{
    // Row 0 keeps the empty scripts a new set starts with; only row 1 has a text.
    setCell(2, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    setCell(1, QStringLiteral("Closed Event"), Variant(script(QStringLiteral("closing"))));
    // This belongs to the set being left, so its opened script must stay silent during the change.
    setCell(2, QStringLiteral("Opened Event"), Variant(script(QStringLiteral("not the new set's"))));
    // Filling row 2 gives rows 0 to 2, so the closing batch also passes rows that have nothing to
    // run.
    ASSERT_EQ(Cache_DiceSets::DiceSets_CurButtons()->NumRows(), 3);
    auto other = DiceSetClass::New();
    other->SetDiceSetName(QStringLiteral("Other Set"), true);
    other->Table_Buttons()->SetValueForKey_ByKeyPos(0, Variant(script(QStringLiteral("opening"))),
                                                    QStringLiteral("Opened Event"));
    Cache_DiceSets::DiceSets_AddUpdateDiceSet(other);
    // Connects the roller to changes of the dice set. It comes after both sets are prepared, so
    // the record holds only what the switch below causes.
    RollerInstall::InstallHooks();
    // 7 is the index of neither script's row, so the 1 and 0 recorded below must have been set by
    // the batch runs themselves.
    ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonIndex"), QStringLiteral("7"));

    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Other Set"));
    // The old set's closed script runs first, with its row 1 as the current button, then the new
    // set's opened script with row 0.
    EXPECT_EQ(ran, QStringList({"Closed Event:closing:1", "Opened Event:opening:0"}));
    // The set in force again: nothing runs.
    ran.clear();
    Cache_DiceSets::DiceSets_SetCurSet(QStringLiteral("Other Set"));
    EXPECT_TRUE(ran.isEmpty());
    // The installed hooks outlive the window, so they are emptied here; TearDown clears those of
    // DiceSetHooks.
    ScriptsModule::SetRollerHooks({});
    DICE::SetRollerHooks({});
}

} // namespace
