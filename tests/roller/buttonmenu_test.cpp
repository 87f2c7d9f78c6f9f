/*
 * Works the roller window's dice buttons through menus, drops, editor answers and button files,
 * then compares the table row with what the button shows. Row n belongs to CustomDiceB[n], and the
 * row is the source: cells filled directly by a test reach the controls through
 * UpdateButtonCaptions, while the commands under test must refresh their button themselves. Tests
 * that replace static hooks or openers put them back or empty them, because these outlive a test's
 * window.
 */
#include "buttonmenutestsupport.h"

#include "dice/sets/dicebuttonclass.h"
#include "roller/counter_editfield.h"
#include "scripting/scriptdataclass.h"
#include "roller/sendtoggles.h"
#include "ui/controls/captionbuttons.h"
#include "ui/controls/controlhooks.h"

#include <QContextMenuEvent>

namespace {

TEST_F(ButtonMenuTest, ItemsAndTicksFollowTheButton)
{
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 3")));
    auto paint = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    paint->setMScriptText(QStringLiteral("// draws"));
    setCell(0, QStringLiteral("Paint Event"), Variant(paint));
    setCell(0, QStringLiteral("Pre Roll Event"), Variant(ScriptDataClass::New(QStringLiteral("DiceRoll"))));
    w->UpdateButtonCaptions();
    const QStringList items = menuOf(0);
    // Reset Counter depends on the style: it is missing for Style 3 here and offered for the
    // Counter button below.
    EXPECT_FALSE(items.contains(QStringLiteral("Reset Counter")));
    EXPECT_TRUE(items.contains(QStringLiteral("  Button Style 3 [x]")));
    EXPECT_TRUE(items.contains(QStringLiteral("  Button Style 2")));
    EXPECT_TRUE(items.contains(QStringLiteral("Paste (off)")));
    // Only a script with text ticks its event.
    EXPECT_TRUE(items.filter(QStringLiteral("  Paint...")).first().contains(QStringLiteral("[x]")));
    EXPECT_FALSE(items.filter(QStringLiteral("  Pre Roll...")).first().contains(QStringLiteral("[x]")));

    setCell(1, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    w->UpdateButtonCaptions();
    const QStringList counter = menuOf(1);
    EXPECT_TRUE(counter.contains(QStringLiteral("Reset Counter")));
    EXPECT_TRUE(counter.contains(QStringLiteral("  Counter [x]")));
}

TEST_F(ButtonMenuTest, PasteOnlyForACopiedButtonAndCopiesTheRow)
{
    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Sword")));
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d8+2")));
    w->UpdateButtonCaptions();
    auto notAButton = std::make_shared<VariantListClass>();
    notAButton->Append(Variant(QStringLiteral("text")));
    // The clipboard is filled, but with a plain list of text. Paste must stay off, so it is the
    // content that enables it and not merely a clipboard in use.
    VL_Clipboard_Module::CopyToClipboard(notAButton);
    EXPECT_TRUE(menuOf(5).contains(QStringLiteral("Paste (off)")));

    choose(0, "Copy");
    EXPECT_TRUE(menuOf(5).contains(QStringLiteral("Paste")));
    choose(5, "Paste");
    // The lower case text is accepted as well.
    choose(6, "paste"); // one copy pastes into several buttons
    EXPECT_EQ(cell(5, "Dice Roll"), QStringLiteral("1d8+2"));
    // No UpdateButtonCaptions comes between Paste and this check, so pasting itself has to carry
    // the name to the button.
    EXPECT_EQ(w->CustomDiceB[6]->Title(), QStringLiteral("Sword"));

    // Cut works on a row that was itself pasted, and must clear both the cells and the title on
    // the button.
    choose(5, "Cut");
    EXPECT_EQ(cell(5, "Dice Roll"), QString());
    EXPECT_EQ(w->CustomDiceB[5]->Title(), QString());
}

TEST_F(ButtonMenuTest, StyleItemsStoreTheStyleInTheRowAndTheFile)
{
    setCell(2, QStringLiteral("Dice Roll"), Variant(QStringLiteral("3")));
    w->UpdateButtonCaptions();
    choose(2, "Button Style 4");
    EXPECT_EQ(cell(2, "Button Style"), QStringLiteral("Style 4"));
    EXPECT_EQ(w->CustomDiceB[2]->Style(), QStringLiteral("Style 4"));
    choose(2, "Counter");
    EXPECT_EQ(cell(2, "Button Style"), QStringLiteral("Counter"));
    ASSERT_NE(w->CustomDiceB[2]->MyEditField(), nullptr);
    // The field starts at 0 although the row's roll is 3: choosing the Counter style does not take
    // the roll as the counter's value.
    EXPECT_EQ(w->CustomDiceB[2]->MyEditField()->Text(), QStringLiteral("0"));
    // The dice set was written with the new style.
    const DiceSetPtr reread = Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(
        Cache_DiceSets::DiceSets_CurDiceSet()->location);
    // The set is read again from its own location because the copy in memory would show the new
    // style even if nothing had been saved.
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Table_Buttons()->ValueForKey_ByKeyPos(2, QStringLiteral("Button Style")).toString(),
              QStringLiteral("Counter"));
}

TEST_F(ButtonMenuTest, ClearingACounterEmptiesTheRowAndDropsItsVariable)
{
    setCell(3, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Arrows")));
    setCell(3, QStringLiteral("Dice Roll"), Variant(QStringLiteral("20")));
    setCell(3, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    w->UpdateButtonCaptions();
    // Creates the variable that clearing is to drop. Its name is CounterValue_ followed by the
    // row's Dice Roll Name, here CounterValue_Arrows. The assertion after it matters: without it,
    // a variable that never existed would pass as one removed.
    w->Reset_Counter(3);
    ASSERT_TRUE(Cache_DiceSets::DiceSets_CurDiceSet()->HasVariable(QStringLiteral("CounterValue_Arrows")));
    // The variable is named after the button, so the name must be taken from the row before the
    // row is emptied.
    w->ClearButton(3);
    EXPECT_EQ(cell(3, "Dice Roll"), QString());
    EXPECT_EQ(cell(3, "Button Style"), QString());
    EXPECT_FALSE(Cache_DiceSets::DiceSets_CurDiceSet()->HasVariable(QStringLiteral("CounterValue_Arrows")));
    // The edit field is kept and only hidden, so it can still be reached after the button has
    // stopped being a counter.
    EXPECT_FALSE(w->CustomDiceB[3]->MyEditField()->isVisible());
}

} // namespace

#include "ui/controls/drag_n_drop_module.h"

#include <QMimeData>

namespace {

// Calls the window's drop handler directly with drag state set by hand, so no real drag loop has
// to run.
class ButtonDragTest : public ButtonMenuTest
{
protected:
    // The marker is the payload under the drag's MIME type. It only says that a dice button is
    // being dragged; a test passes another text to make the drop foreign while the source index
    // stays valid.
    void drop(int from, int onto, Qt::KeyboardModifiers modifiers, const char *marker = "DiceButtonDrag")
    {
        // As while the button's own drag runs.
        Drag_N_Drop_Module::IsDragging() = true;
        // The source button travels in this shared value and not in the MIME data, so it must be
        // set before the handler runs.
        Drag_N_Drop_Module::DragFrom() = Variant(qint32(from));
        QMimeData data;
        data.setData(QString::fromLatin1(Drag_N_Drop_Module::kMimeType), QByteArray(marker));
        w->CustomDiceB_DropObject(*w->CustomDiceB[size_t(onto)], data, modifiers);
        // Only the dragging flag is lowered here. Resetting DragFrom and DragTarget is left to the
        // handler, which the last drag test checks.
        Drag_N_Drop_Module::IsDragging() = false;
    }
    // Gives rows 3 and 12 different names and rolls, so that a swap, a copy and no change each
    // leave a different pair of cells.
    void fill()
    {
        setCell(3, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Three")));
        setCell(3, QStringLiteral("Dice Roll"), Variant(QStringLiteral("3d6")));
        setCell(12, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Twelve")));
        setCell(12, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d12")));
        w->UpdateButtonCaptions();
    }
};

TEST_F(ButtonDragTest, PlainDropSwapsTheTwoButtons)
{
    fill();
    drop(3, 12, Qt::NoModifier);
    EXPECT_EQ(cell(3, "Dice Roll"), QStringLiteral("1d12"));
    EXPECT_EQ(cell(12, "Dice Roll"), QStringLiteral("3d6"));
    EXPECT_EQ(w->CustomDiceB[3]->Title(), QStringLiteral("Twelve"));
    EXPECT_EQ(w->CustomDiceB[12]->Title(), QStringLiteral("Three"));
}

TEST_F(ButtonDragTest, OptionDropCopiesAndLeavesTheSource)
{
    fill();
    // Alt is the Option key on a Mac keyboard. It turns the swap into a copy: row 12 takes 3d6 and
    // its own 1d12 is lost, while row 3 stays as it was.
    drop(3, 12, Qt::AltModifier);
    EXPECT_EQ(cell(3, "Dice Roll"), QStringLiteral("3d6"));
    EXPECT_EQ(cell(12, "Dice Roll"), QStringLiteral("3d6"));
    EXPECT_EQ(w->CustomDiceB[12]->Title(), QStringLiteral("Three"));
}

TEST_F(ButtonDragTest, DropOnItselfOrOfForeignDataChangesNothing)
{
    fill();
    // The source and modifier are those of the swap test, so what holds these drops back is the
    // target in the first and the marker in the second.
    drop(3, 3, Qt::NoModifier);
    drop(3, 12, Qt::NoModifier, "SomethingElse");
    EXPECT_EQ(cell(3, "Dice Roll"), QStringLiteral("3d6"));
    EXPECT_EQ(cell(12, "Dice Roll"), QStringLiteral("1d12"));
    // -1 means no button. Both values are reset even after a refused drop, so an old source cannot
    // be taken up by the next one.
    EXPECT_EQ(Drag_N_Drop_Module::DragFrom().toInteger(), -1);
    EXPECT_EQ(Drag_N_Drop_Module::DragTarget().toInteger(), -1);
}

} // namespace

#include "core/prompts.h"

namespace {

using DiceSetMenusTest = ButtonMenuTest;

// The third item is enabled only while TableEditorOpener holds a function. That is settled when
// the menu is built, which is why a second menu is made after the opener is set.
TEST_F(DiceSetMenusTest, EditDiceSetItemsWaitForTheTableEditor)
{
    QMenu menu;
    w->BuildEditDiceSetMenu(menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Edit Scripts..."));
    EXPECT_FALSE(menu.actions()[2]->isEnabled());

    QStringList opened;
    // The function captures a local list by reference, so it has to be removed before the test
    // returns.
    DiceRollerW::TableEditorOpener() = [&](const FolderItemPtr &, const QString &table) { opened.append(table); };
    QMenu enabled;
    w->BuildEditDiceSetMenu(enabled);
    EXPECT_TRUE(enabled.actions()[2]->isEnabled());
    // The handler is given the whole item text and passes on only the table's name: "Edit
    // Variables..." opens "Variables".
    w->EditDiceSetTable(QStringLiteral("Edit Variables..."));
    w->EditDiceSetTable(QStringLiteral("Edit Templates..."));
    DiceRollerW::TableEditorOpener() = nullptr;
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Variables"), QStringLiteral("Templates")}));
}

// The menu is made from the script calls found in the row's roll text, in their order. Two calls
// give two items, and the second call's extra argument adds none. The item's data carries the kind
// of script, apart from its text.
TEST_F(DiceSetMenusTest, ScriptsUsedByTheRollOrNone)
{
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("script(Fireball) + script(Heal, 2)")));
    QMenu used;
    w->BuildDiceSetScriptsMenu(0, used);
    ASSERT_EQ(used.actions().size(), 2);
    EXPECT_EQ(used.actions()[0]->text(), QStringLiteral("Fireball"));
    EXPECT_EQ(used.actions()[1]->data().toString(), QStringLiteral("Dice Set Script"));
    QMenu none;
    // Row 4 has no roll in this test. The menu still gets one item, disabled, so it does not open
    // empty.
    w->BuildDiceSetScriptsMenu(4, none);
    ASSERT_EQ(none.actions().size(), 1);
    EXPECT_EQ(none.actions()[0]->text(), QStringLiteral("No Scripts Being Used"));
    EXPECT_FALSE(none.actions()[0]->isEnabled());
}

TEST_F(DiceSetMenusTest, DiceSetButtonShowsTheCurrentSetsName)
{
    w->UpdateDiceSetNameButton();
    EXPECT_EQ(w->DiceSetMenuB->Caption, QStringLiteral("Dice Set: Default Set"));
}

} // namespace

namespace {

using ButtonRepliesTest = ButtonMenuTest;

TEST_F(ButtonRepliesTest, RenamingACounterMovesItsValue)
{
    setCell(1, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Hits")));
    setCell(1, QStringLiteral("Dice Roll"), Variant(QStringLiteral("7")));
    setCell(1, QStringLiteral("Button Style"), Variant(QStringLiteral("Counter")));
    w->UpdateButtonCaptions();
    // Gives the counter a stored value under its old name; without it the rename would have
    // nothing to move.
    w->Reset_Counter(1);
    // The answers go by position: roll, name, up arrow roll, and a fourth left empty here. As the
    // variable is named after the button, the rename must carry the 7 from CounterValue_Hits to
    // CounterValue_Wounds and drop the old variable.
    w->ApplyButtonEditorAnswers(1, {QStringLiteral("7"), QStringLiteral("Wounds"), QStringLiteral("1d4"), QString()});
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    EXPECT_FALSE(set->HasVariable(QStringLiteral("CounterValue_Hits")));
    EXPECT_TRUE(set->HasVariable(QStringLiteral("CounterValue_Wounds")));
    EXPECT_EQ(w->CounterButtonVariable_Get(1), QStringLiteral("7"));
    EXPECT_EQ(cell(1, "Up Arrow Roll"), QStringLiteral("1d4"));
    EXPECT_EQ(w->CustomDiceB[1]->Title(), QStringLiteral("Wounds"));
}

// A roll already in the row is kept, with the call added after "; ", so 1d6 becomes 1d6;
// Script("Boom"). An empty roll takes the call alone, without a leading separator.
TEST_F(ButtonRepliesTest, NewDiceSetScriptIsStoredAndCalledLast)
{
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    auto script = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    w->AddNewDiceSetScript(0, QStringLiteral("Boom"), script);
    EXPECT_EQ(cell(0, "Dice Roll"), QStringLiteral("1d6; Script(\"Boom\")"));
    w->AddNewDiceSetScript(1, QStringLiteral("Quiet"), script);
    EXPECT_EQ(cell(1, "Dice Roll"), QStringLiteral("Script(\"Quiet\")"));
    // The comparison is of pointers: the table must hold the same script object that was passed
    // in, not an equal one.
    EXPECT_EQ(Cache_DiceSets::DiceSets_CurDiceSet()->Table_Scripts()->ValueForKey(QStringLiteral("Boom"), QString()).as<ScriptDataClass>(),
              script);
}

} // namespace

#include "model/datanotifierroutes.h"
#include "model/vl_datanotifier.h"
#include "dice/sets/dicesethooks.h"
#include "roller/rollerinstall.h"
#include "scripting/scriptinghooks.h"

namespace {

TEST_F(ButtonRepliesTest, EditorAnswerReturnedToTheButtonFillsItsRow)
{
    RollerInstall::InstallHooks();
    RollerSending::SetHooks({});
    // The token names button 2 as its requester and carries the menu text of the request. These
    // two bring the answer back to the right row, since no row number is passed.
    auto token = std::make_shared<vl_DataNotifier>(RequesterOf(w->CustomDiceB[2]), Variant(),
                                                   QStringLiteral("Edit Button..."), 0, 0);
    auto answers = std::make_shared<VariantListClass>();
    // Only the roll and the name are given, fewer than the four answers used in the rename test,
    // so a shorter list has to be accepted.
    answers->AppendArray(QStringList{QStringLiteral("2d10"), QStringLiteral("Damage")});
    // The answers must be in the token before it is returned: the row is filled during
    // Return_To_Sender, and the checks follow at once.
    token->myData = Variant(answers);
    token->Return_To_Sender(nullptr);
    EXPECT_EQ(cell(2, "Dice Roll"), QStringLiteral("2d10"));
    EXPECT_EQ(w->CustomDiceB[2]->Title(), QStringLiteral("Damage"));
    // Later tests run without the window's side of the lower libraries.
    ScriptsModule::SetRollerHooks({});
    DICE::SetRollerHooks({});
    DiceSetHooks::SetRollerHooks({});
}

} // namespace

#include "roller/buttonlogic.h"
#include "storage/datafolders.h"

namespace {

TEST_F(ButtonMenuTest, PictureStyleDrawsItsPictureAndFallsBackWithoutOne)
{
    const FolderItemPtr folder = FileNames_PathsModule::GetSubFolder(
        FileNames_PathsModule::ImageFolder(QStringLiteral("User_Data")), QStringLiteral("DiceButtonImages"), true);
    ASSERT_TRUE(folder);
    // The picture is one solid colour, so a single pixel is enough to show that it was drawn.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder->Child(QStringLiteral("red.png"))->NativePath()));
    const QString sep = ButtonLogic::kPictureSeparator;
    setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Picture Button") + sep + QStringLiteral("red.png")));
    setCell(1, QStringLiteral("Button Style"), Variant(QStringLiteral("Picture Button") + sep + QStringLiteral("../red.png")));
    setCell(2, QStringLiteral("Button Style"), Variant(QStringLiteral("Picture Button") + sep + QStringLiteral("gone.png")));
    setCell(3, QStringLiteral("Dice Roll"), Variant(QStringLiteral("#Fanfare.wav#")));
    w->UpdateButtonCaptions();
    EXPECT_EQ(w->CustomDiceB[0]->GetStyle(), QStringLiteral("Picture Button"));
    // grab() renders the widget into a pixmap, so the check goes through its real painting.
    EXPECT_EQ(w->CustomDiceB[0]->grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    // A path in the style text still names only a file of the picture folder.
    EXPECT_EQ(w->CustomDiceB[1]->GetStyle(), QStringLiteral("Picture Button"));
    // gone.png was never written, so the button cannot draw a picture and takes Style 2.
    EXPECT_EQ(w->CustomDiceB[2]->GetStyle(), QStringLiteral("Style 2"));
    // A sound roll shows the speaker; a roll that is not a sound shows none.
    EXPECT_FALSE(w->CustomDiceB[3]->MyIcon().isNull());
    // The icon has to be removed as well as set: the same button showed the speaker a moment ago.
    setCell(3, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    w->UpdateButtonCaptions();
    EXPECT_TRUE(w->CustomDiceB[3]->MyIcon().isNull());
}

} // namespace

#include "dice/sets/dicesetsetup.h"

#include <QFile>

namespace {

// The first half is a round trip: row 0 becomes a button object, the object a file, and the file
// row 7. A failed import prints the console's messages with the assertion.
TEST_F(ButtonMenuTest, ExportedButtonImportsIntoAnotherAndNonButtonsChangeNothing)
{
    DiceSetSetup::Install(); // the program's start-up registers the button's class tag

    setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Bow")));
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d8")));
    setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 4")));
    const FolderItemPtr file = FileNames_PathsModule::ButtonsFolder(QStringLiteral("User_Data"))->Child(QStringLiteral("Bow.xml"));
    ASSERT_TRUE(w->buttonToDiceButton(0)->WriteToFile(file));
    ASSERT_TRUE(w->ImportButtonFromFile(7, file)) << console.all().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(7, "Dice Roll"), QStringLiteral("1d8"));
    EXPECT_EQ(cell(7, "Button Style"), QStringLiteral("Style 4"));
    EXPECT_EQ(w->CustomDiceB[7]->Title(), QStringLiteral("Bow"));

    const FolderItemPtr other = file->Parent()->Child(QStringLiteral("notes.xml"));
    QFile f(other->NativePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This is well-formed XML that holds no dice button, so the import has to refuse it for its
    // content and not for a parsing error.
    f.write("<?xml version=\"1.0\"?><Root><Something>else</Something></Root>");
    // Closing flushes the text to disk; the import opens the file by itself and must find it
    // complete.
    f.close();
    EXPECT_FALSE(w->ImportButtonFromFile(8, other));
    EXPECT_EQ(cell(8, "Dice Roll"), QString());
    EXPECT_FALSE(console.all().isEmpty());
}

} // namespace

namespace {

// Answers every pop-up menu with the item of the given text, and remembers
// what each menu offered.
struct MenuAnswer
{
    // The hook captures this object, so the object must stay alive, and in place, for as long as
    // menus may pop up. Tests hold it in a small block around the one action it answers.
    explicit MenuAnswer(QString item) : wanted(std::move(item))
    {
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            ++shown;
            // Looks at the top level only. An item inside a submenu is not found, and the result
            // is then nullptr, as when the user closes a menu without choosing.
            for (QAction *a : menu.actions())
                if (a->text() == wanted)
                    return a;
            return nullptr;
        });
    }
    // Takes the hook out before the pointer it captured goes stale.
    ~MenuAnswer() { ControlHooks::SetMenuPopup({}); }
    QString wanted;
    int shown = 0;
};

} // namespace

TEST_F(ButtonMenuTest, RollerPopUpMenusAnswerThroughTheMenuHook)
{
    QString opened;
    // The opener is static, so whatever was there is kept and put back once the menu has been
    // answered.
    const auto keep = DiceRollerW::TableEditorOpener();
    DiceRollerW::TableEditorOpener() = [&](const FolderItemPtr &, const QString &table) { opened = table; };
    {
        MenuAnswer answer(QStringLiteral("Edit Variables..."));
        w->VariablesB_MouseDown();
        // Exactly one menu must have been shown; none would leave the choice untested, and a
        // second would be answered as well.
        EXPECT_EQ(answer.shown, 1);
    }
    DiceRollerW::TableEditorOpener() = keep;
    EXPECT_EQ(opened, QStringLiteral("Variables"));

    {
        MenuAnswer answer(QStringLiteral("Private"));
        w->SendToggle_MouseDown(true);
        EXPECT_EQ(answer.shown, 1);
    }
    EXPECT_EQ(SendToggles::DiceMode(), QStringLiteral("Private"));

    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d8+2")));
    w->UpdateButtonCaptions();
    {
        MenuAnswer answer(QStringLiteral("Copy"));
        // Sends the event a right click causes, with the point given both within the button and on
        // the screen. sendEvent returns only after it is handled, so the answer can be checked
        // inside the block.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), w->CustomDiceB[0]->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w->CustomDiceB[0], &event);
        EXPECT_EQ(answer.shown, 1);
    }
    // Paste is on only with a copied button in the clipboard, so this shows that Copy was carried
    // out and not merely offered.
    EXPECT_TRUE(menuOf(5).contains(QStringLiteral("Paste")));
}
