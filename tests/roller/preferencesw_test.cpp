// The preferences window, offscreen: what it shows on opening, what OK
// stores and refreshes, what Cancel leaves alone, and bad input.
#include "support/waitfor.h"
#include "rollertestsupport.h"

#include "core/globalconstants.h"
#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "core/scriptedpromptbackend.h"
#include "core/xmlpreferences.h"
#include "core/xmlpreferenceswrites.h"
#include "net/communications.h"
#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/shell/soundrecorder.h"
#include "ui/shell/soundthread.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

// Named, so that the using-directive stays out of the other files of a unity batch.
namespace preferences_window_test {

using namespace PreferenceKeys;

// Fixture that swaps the window's outside contacts for scripted ones: file prompts, beeps, sound
// output and the colour picker. A test opens the window through open(), drives its public
// controls, clicks OK or Cancel, then reads the stored preferences, the roller's buttons or the
// recorder. SetUp installs the replacements and TearDown removes them, since they are registered
// globally and would outlast the test.
class PreferencesWTest : public RollerTest
{
protected:
    void SetUp() override
    {
        RollerTest::SetUp();
        // As the program sets it at start-up.
        GlobalConstants::setDecimalCharacter(QStringLiteral("."));
        prompts = ScriptedPromptBackend::install();
        // The lambda holds this, so the hook must be cleared in TearDown before the fixture is
        // destroyed. The same goes for the colour picker hook below.
        Prompts::setBeepHook([this] { ++beeps; });
        recorder = SoundRecorder::install();
        // Stands in for the colour dialog. With pickedColor empty it returns false and leaves
        // chosen untouched, as a cancelled dialog would; otherwise it hands back the same colour
        // on every click until the test changes pickedColor.
        ControlHooks::SetColorPicker([this](Color, const QString &prompt, Color &chosen) {
            pickerPrompts.append(prompt);
            if (!pickedColor)
                return false;
            chosen = *pickedColor;
            return true;
        });
    }
    void TearDown() override
    {
        // A test that failed halfway can leave the window open. It is deleted outright because
        // close() can be refused, as it is while OK runs. This comes before the hooks are cleared,
        // so the window goes while they still exist.
        if (PreferencesW *open = PreferencesW::IfOpen())
            delete open;
        if (DiceRollerW *roller = DiceRollerW::IfOpen()) {
            roller->close();
            delete roller;
        }
        // Tests store hooks here that refer to their own local variables. Those locals are gone
        // once the test body returns, so the hooks must not stay for the next test.
        PreferencesW::ChatWindow() = {};
        // Waits for sound threads to finish before the player is taken away, so that no sound
        // still playing reaches for a player that has been removed.
        VL_TRY_COMPARE(SoundThread::ActiveCount(), 0);
        SoundOutput::SetPlayer(nullptr);
        ControlHooks::SetColorPicker({});
        Prompts::setBeepHook({});
        Prompts::setBackend(nullptr);
        GlobalConstants::setDecimalCharacter(QString());
        RollerTest::TearDown();
    }

    PreferencesW *open()
    {
        // Gives the window already open, or a new one if there is none, so a test can call open()
        // again after OK or Cancel and go on using w.
        w = PreferencesW::PreferencesW_();
        return w;
    }
    // Replaces a field's text as typing over a selection of all of it would.
    static void type(SelectAllEditField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        // keyClicks with an empty string sends no key at all and the selected text would stay, so
        // an empty replacement is made by deleting the selection with Backspace.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    // Replaces a field's text by pasting, which no key filter sees.
    static void paste(SelectAllEditField *field, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        field->setFocus();
        field->selectAll();
        field->paste();
    }
    static QString text(const SelectAllEditField *field) { return field->toPlainText(); }
    // Asks whether the key is present, whatever its value. value() also answers with a default
    // when nothing is stored, so it can't by itself tell a stored 2000 for the port from a missing
    // entry.
    static bool stored(const QString &key) { return XMLPreferences::prefs()->hasKey(key); }
    // Reads the file from disk, so it shows what was really written and not what the preferences
    // hold in memory. The result is empty when there is no preference file object.
    static QByteArray prefsFile() { return XMLPreferences::prefFile() ? readFileAt(XMLPreferences::prefFile()->NativePath()) : QByteArray(); }
    // A real mouse click in the middle of the swatch, which leads to the picker hook set up in
    // SetUp. Set pickedColor first, or the click counts as a cancelled choice.
    static void clickSwatch(SelectColorButton *swatch)
    {
        QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
    }
    // The roller with its first button captioned from the set; a redraw puts the caption back.
    DiceRollerW *rollerWithStaleCaption()
    {
        setCell(0, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Attack")));
        DiceRollerW *roller = DiceRollerW::DiceRollerW_();
        // Changes the button alone, not the set behind it. After OK, "stale" therefore means the
        // button was not redrawn and "Attack" means it was. A roller built anew also shows
        // "Attack", so tests that must tell the two apart watch the roller pointer as well.
        roller->CustomDiceB[0]->setTitle(QStringLiteral("stale"));
        return roller;
    }

    // A QPointer becomes null when the window is deleted, so it doesn't dangle after OK or Cancel.
    // Call open() again before using it further.
    QPointer<PreferencesW> w;
    std::shared_ptr<ScriptedPromptBackend> prompts;
    std::shared_ptr<SoundRecorder> recorder;
    // The colour the next swatch clicks will pick; empty means the picker is cancelled.
    std::optional<Color> pickedColor;
    QStringList pickerPrompts;
    int beeps = 0;
};

TEST_F(PreferencesWTest, ShowsEveryDefaultWithNothingStored)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vellomar Vado Preferences"));
    EXPECT_EQ(w->size(), QSize(342, 483));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(w->TabPanel1->tabText(2), QStringLiteral("Chatting"));

    // The expected texts are also the defaults that later tests rely on when they type a value
    // meant to count as a change, such as 150 over the button size of 100.
    const struct {
        SelectAllEditField *field;
        QString shown;
    } fields[] = {
        {w->DefaultNoteFontSizeEF, "10"},     {w->DiceRollMultiDividerEF, "------"}, {w->ResultDecimalPlacesEF, "0"},
        {w->DiceButtonSizeEF, "100"},         {w->DiceButtonCaptionSizeEF, "10"},    {w->ChatPortEF, "2000"},
        {w->ChatTextSizeEF, "12"},            {w->ChatReformatMinEF, "8"},           {w->ChatRefomatMaxEF, "20"},
        {w->CloudServerEF, "http://www.vellomarvado.com/cloud/server.php"},
        {w->ChatScreenNameEF, Preferences_Constants::mChatScreenName()},
        {w->ChatUserNameEF, Preferences_Constants::mChatScreenName()},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field->objectName().toStdString());
        EXPECT_EQ(text(f.field), f.shown);
    }
    // The two name rows above take their expected text from the same function that supplies the
    // default, so they would match even if both were empty. This check rules that out.
    EXPECT_FALSE(text(w->ChatScreenNameEF).isEmpty());
    const struct {
        QCheckBox *box;
        bool checked;
    } boxes[] = {
        {w->VersionCheckCB, true},          {w->AutoUseMasterScriptLibrary, true}, {w->SeperateDiceRollCB, true},
        {w->SmartDecimalFormatting, true},  {w->UseDefaultDiceSoundsCB, true},     {w->AppendDiceRollsCB, false},
        {w->ShowChatMessagesCB, false},     {w->ReformatChatCB, false},            {w->ReceiveMsgSoundCB, true},
        {w->ReceivePvtMsgSoungCB, true},    {w->PlayIncomingDiceSoundsCB, true},   {w->AllowNewSoundsDownloadCB, true},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        EXPECT_EQ(b.box->isChecked(), b.checked);
    }
    EXPECT_EQ(w->ButtonStylePM->currentText(), QStringLiteral("Style 2"));
    EXPECT_EQ(w->ButtonStylePM->count(), 4);
    EXPECT_EQ(w->ButtonColorB->theColor, Color(255, 255, 255));
    EXPECT_EQ(w->Button_vl1->Title(), QStringLiteral("My Button"));
    EXPECT_EQ(w->Button_vl1->MyColor(), QColor(Qt::white));
    EXPECT_EQ(w->Button_vl1->TextSize(), 10);
    EXPECT_EQ(w->Button_vl1->Style(), QStringLiteral("Style 2"));
    EXPECT_EQ(w->ChatColorB->theColor, Color(0, 0, 0));
    EXPECT_EQ(w->ReceiveMsgSoundST->text(), QStringLiteral("ReceiveMessage.mp3"));
    EXPECT_EQ(w->ReceivePvtMsgSoundST->text(), QStringLiteral("ReceivePvtMessage.mp3"));
    // These four depend on the reformat box, which opens unchecked by default, so they must start
    // disabled.
    for (QWidget *reformat : {static_cast<QWidget *>(w->MinChatST), static_cast<QWidget *>(w->MaxChatST),
                              static_cast<QWidget *>(w->ChatReformatMinEF), static_cast<QWidget *>(w->ChatRefomatMaxEF)})
        EXPECT_FALSE(reformat->isEnabled()) << reformat->objectName().toStdString();
    // Both are open for editing because no session is connected; the session test below shows them
    // locked.
    EXPECT_TRUE(w->ChatUserNameEF->isEnabled());
    EXPECT_TRUE(w->CloudServerEF->isEnabled());
}

TEST_F(PreferencesWTest, ControlsSitAtTheirWindowPositionsOnEveryTab)
{
    open();
    const struct {
        QWidget *control;
        QRect at;
    } cases[] = {
        {w->VersionCheckCB, {22, 78, 299, 20}},          {w->DefaultNoteFontSizeEF, {196, 166, 61, 22}},
        {w->ButtonStylePM, {199, 302, 121, 20}},         {w->Button_vl1, {118, 397, 100, 18}},
        {w->ChatPortEF, {134, 111, 67, 22}},             {w->CloudServerEF, {134, 395, 164, 22}},
        {w->OkayB, {242, 443, 80, 20}},                  {w->CancelB, {147, 443, 80, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // The controls are nested inside tab pages, so their own coordinates are relative to a
        // page. mapTo adds up the offsets of the parents and gives the position in the window,
        // also for controls on tabs that are not in front.
        EXPECT_EQ(QRect(c.control->mapTo(w, QPoint(0, 0)), c.control->size()), c.at);
    }
    // The panel starts at x = -7 and is 350 wide, so it reaches x = 343 in a window 342 wide. Its
    // left and right edges therefore lie outside the window.
    EXPECT_EQ(w->TabPanel1->geometry(), QRect(-7, 7, 350, 424));
    // Help tags sit on the labels, not on the fields they name.
    EXPECT_EQ(w->StaticText2->toolTip(), QStringLiteral("The name shown in the chats"));
    EXPECT_TRUE(w->ChatScreenNameEF->toolTip().isEmpty());
}

TEST_F(PreferencesWTest, OneWindowAtATimeAndEachNewOneLoadsAgain)
{
    open();
    EXPECT_EQ(PreferencesW::PreferencesW_(), w.data());
    // An edit that Cancel must drop: the next window has to show 12 again, which proves that it
    // loads from the preferences and keeps nothing of the closed window.
    type(w->ChatTextSizeEF, QStringLiteral("15"));
    w->CancelB->click();
    EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
    // Kept in a local variable so that w is not replaced, which lets the next line compare the new
    // window with the old one.
    PreferencesW *again = PreferencesW::PreferencesW_();
    EXPECT_NE(again, w.data());
    EXPECT_EQ(text(again->ChatTextSizeEF), QStringLiteral("12"));
}

TEST_F(PreferencesWTest, OkAtOnceStoresEveryEditableKeyWritesFiveTimesAndLeavesTheRollerAlone)
{
    DiceRollerW *roller = rollerWithStaleCaption();
    open();
    // Only the difference in the counter is compared, so writes made before OK do not matter.
    const quint64 writesBefore = XMLPreferences::WriteCount();
    w->OkayB->click();
    // The exact number is pinned: five writes with nothing changed. A changed button colour adds a
    // sixth, as the colour test shows.
    EXPECT_EQ(XMLPreferences::WriteCount() - writesBefore, 5u);
    EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
    EXPECT_EQ(DiceRollerW::IfOpen(), roller);
    EXPECT_EQ(roller->CustomDiceB[0]->Title(), QStringLiteral("stale"));
    // OK stores these keys even though no field was touched, so the current defaults become stored
    // values.
    for (const char *key : {"Check_Version_At_Startup", "Default_Note_Font_Size", "AutoUseMasterScriptLibrary",
                            "Append_Dice_Rolls", "ShowChatMessages", "UseDefaultDiceSounds", "DiceRollSeparate",
                            "ResultDecimalPlaces", "MultipleDivider", "SmartDecimalFormatter", "ChatScreenName",
                            "ChatName", "ChatTextSize", "ChatPort", "ChatColor", "CloudServer", "ChatReformat",
                            "ReceiveMessageSound", "ReceiveMessageSoundFile", "ReceivePvtMessageSound",
                            "ReceivePvtMessageSoundFile", "PlayIncomingDiceSounds", "AllowNewSoundsDownload"})
        EXPECT_TRUE(stored(QLatin1String(key))) << key;
    // These are stored under a condition. The four button keys need a real change, because a
    // change makes the roller redraw or be rebuilt, and the two reformat sizes need their box
    // checked.
    for (const char *key : {"DiceButtonCaptionSize", "DiceButtonSize", "DiceButtonColor", "DiceButtonStyle",
                            "ChatReformatMax", "kpref_ChatReformatMin"})
        EXPECT_FALSE(stored(QLatin1String(key))) << key;
    EXPECT_TRUE(prefsFile().contains("Default_Note_Font_Size"));
    EXPECT_EQ(ChatPort.value(), 2000);
    EXPECT_EQ(MultipleDivider.value(), QStringLiteral("------"));
}

TEST_F(PreferencesWTest, EditedValuesAreStoredByOk)
{
    open();
    w->VersionCheckCB->setChecked(false);
    w->AppendDiceRollsCB->setChecked(true);
    type(w->DefaultNoteFontSizeEF, QStringLiteral("14"));
    // An emptied divider is a choice of its own: the key must be stored with an empty string, and
    // reading it back must not fall back to the default "------".
    type(w->DiceRollMultiDividerEF, QString());
    type(w->ChatScreenNameEF, QStringLiteral("Zed"));
    type(w->ChatUserNameEF, QStringLiteral("zed7"));
    // The stored size is a whole number and the fraction is cut off, not rounded: 9.8 becomes 9.
    type(w->ChatTextSizeEF, QStringLiteral("9.8"));
    type(w->CloudServerEF, QStringLiteral("http://example.org/cloud/server.php"));
    w->PlayIncomingDiceSoundsCB->setChecked(false);
    // Return in a text field presses OK instead of adding a line break. The port field itself is
    // not edited here.
    QTest::keyClick(w->ChatPortEF, Qt::Key_Return);
    EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
    EXPECT_FALSE(CheckVersionAtStartup.value());
    EXPECT_TRUE(Preferences_Constants::mAppendDiceRolls());
    EXPECT_EQ(DefaultNoteFontSize.value(), 14);
    EXPECT_EQ(MultipleDivider.value(), QString());
    EXPECT_TRUE(stored(QStringLiteral("MultipleDivider")));
    EXPECT_EQ(Preferences_Constants::mChatScreenName(), QStringLiteral("Zed"));
    EXPECT_EQ(Preferences_Constants::mChatName(), QStringLiteral("zed7"));
    EXPECT_EQ(ChatTextSize.value(), 9);
    EXPECT_EQ(CloudServer.value(), QStringLiteral("http://example.org/cloud/server.php"));
    EXPECT_FALSE(PlayIncomingDiceSounds.value());
}

TEST_F(PreferencesWTest, ReturnPressesOkAndEscapePressesNothing)
{
    open();
    type(w->ChatTextSizeEF, QStringLiteral("16"));
    // Escape goes to the field first and then to the window itself, as either could treat it as a
    // cancel. The window must stay open with the typed 16 still shown and nothing stored.
    QTest::keyClick(w->ChatTextSizeEF, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_EQ(PreferencesW::IfOpen(), w.data());
    EXPECT_FALSE(stored(QStringLiteral("ChatTextSize")));
    EXPECT_EQ(text(w->ChatTextSizeEF), QStringLiteral("16"));
    // Return has to work as OK from a check box too, not just from a text field.
    w->VersionCheckCB->setFocus();
    QTest::keyClick(w->VersionCheckCB, Qt::Key_Return);
    EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
    EXPECT_EQ(ChatTextSize.value(), 16);
}

TEST_F(PreferencesWTest, OpensWithTheFirstFieldHoldingTheKeys)
{
    open();
    w->activateWindow();
    // The application has no focus widget until the window is active, so the focus checks below
    // would fail without this wait. The keys are then sent to the window handle, not to a field,
    // so that Qt routes them by focus as it does for real typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(QApplication::focusWidget(), w->DefaultNoteFontSizeEF);
    // Figures typed at once land in it, over the size it showed.
    QTest::keyClick(w->windowHandle(), Qt::Key_1);
    QTest::keyClick(w->windowHandle(), Qt::Key_4);
    EXPECT_EQ(text(w->DefaultNoteFontSizeEF), QStringLiteral("14"));
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->AutoUseMasterScriptLibrary);
}

TEST_F(PreferencesWTest, EditUndoTakesBackTypingButNotTheLoadedValues)
{
    open();
    // Undo straight after opening must do nothing. If loading the values left an undo step, this
    // would empty or change a field the user has not touched.
    w->_EditUndo_Action();
    EXPECT_EQ(text(w->ChatTextSizeEF), QStringLiteral("12"));
    type(w->ChatTextSizeEF, QStringLiteral("20"));
    ASSERT_EQ(text(w->ChatTextSizeEF), QStringLiteral("20"));
    // Typing over the selection, then the typing run: two steps back to the loaded text.
    w->_EditUndo_Action();
    w->_EditUndo_Action();
    EXPECT_EQ(text(w->ChatTextSizeEF), QStringLiteral("12"));
    // One undo more than there was typing to take back; it must stop at the loaded 12.
    w->_EditUndo_Action();
    EXPECT_EQ(text(w->ChatTextSizeEF), QStringLiteral("12"));
}

TEST_F(PreferencesWTest, NumberFieldsRefuseLettersAndDecimalPlacesStopAt34)
{
    open();
    // Typing is filtered by character, not by the shape of the number: d and x are dropped while
    // digits, minus and point stay, so the result can be the odd text "80-1.5".
    type(w->DiceButtonSizeEF, QStringLiteral("8d0x-1.5"));
    EXPECT_EQ(text(w->DiceButtonSizeEF), QStringLiteral("80-1.5"));
    // The decimal places field is stricter. 35 is over the limit and becomes 34, and further
    // digits, as in 9999, can't get past it. "034" is left as typed because its value is 34. Minus
    // and point are refused here, and an empty field stays empty instead of turning into 0.
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {{"35", "34"}, {"034", "034"}, {"9999", "34"}, {"7-.", "7"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        type(w->ResultDecimalPlacesEF, QLatin1String(c.typed));
        EXPECT_EQ(text(w->ResultDecimalPlacesEF), QLatin1String(c.shown));
    }
    type(w->ResultDecimalPlacesEF, QStringLiteral("034"));
    w->OkayB->click();
    // The leading zero does not make the number octal: "034" is stored as 34, not 28.
    EXPECT_EQ(ResultDecimalPlaces.value(), 34);
}

TEST_F(PreferencesWTest, EmptyDecimalPlacesAreStoredAsZero)
{
    // Starts from a stored 3 because 0 is also the default. Without it, the last check would pass
    // even if OK had stored nothing.
    ResultDecimalPlaces.set(3, false);
    open();
    EXPECT_EQ(text(w->ResultDecimalPlacesEF), QStringLiteral("3"));
    type(w->ResultDecimalPlacesEF, QString());
    w->OkayB->click();
    EXPECT_EQ(ResultDecimalPlaces.value(), 0);
}

TEST_F(PreferencesWTest, PastedTextIntoTheDecimalPlacesKeepsTheMask)
{
    open();
    // The paste brings all characters at once, so the field has to clean the whole text: without
    // the letters 1234 is left, which is above the limit and ends as 34.
    paste(w->ResultDecimalPlacesEF, QStringLiteral("a1b2c3d4"));
    EXPECT_EQ(text(w->ResultDecimalPlacesEF), QStringLiteral("34"));
    paste(w->ResultDecimalPlacesEF, QStringLiteral("x7"));
    EXPECT_EQ(text(w->ResultDecimalPlacesEF), QStringLiteral("7"));
}

TEST_F(PreferencesWTest, DecimalPlacesRedrawTheButtonsAndAButtonSizeBuildsTheRollerAnew)
{
    DiceRollerW *roller = rollerWithStaleCaption();
    open();
    type(w->ResultDecimalPlacesEF, QStringLiteral("2"));
    w->OkayB->click();
    // The number of decimal places only changes captions, so the same roller must survive with its
    // buttons redrawn.
    EXPECT_EQ(DiceRollerW::IfOpen(), roller);
    EXPECT_EQ(roller->CustomDiceB[0]->Title(), QStringLiteral("Attack"));
    EXPECT_EQ(ResultDecimalPlaces.value(), 2);

    // The QPointer turns null when the roller is deleted. Comparing raw addresses would be
    // unreliable, as a new roller could be given the old one's memory.
    QPointer<DiceRollerW> old = roller;
    open();
    type(w->ResultDecimalPlacesEF, QStringLiteral("3"));
    // A new button size changes the roller's layout, so OK replaces the whole window. The decimal
    // places are changed in the same go to check that the rebuild takes place when a plain redraw
    // is also due.
    type(w->DiceButtonSizeEF, QStringLiteral("150"));
    w->OkayB->click();
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(DiceRollerW::IfOpen(), nullptr);
    EXPECT_TRUE(DiceRollerW::IfOpen()->isVisible());
    EXPECT_EQ(DiceButtonSize.value(), 150);
    EXPECT_TRUE(prefsFile().contains("DiceButtonSize"));
    EXPECT_EQ(DiceRollerW::IfOpen()->CustomDiceB[0]->Title(), QStringLiteral("Attack"));
}

TEST_F(PreferencesWTest, AnEmptyButtonSizeStoresZeroAndBuildsTheRollerAnew)
{
    QPointer<DiceRollerW> old = rollerWithStaleCaption();
    open();
    // Empty text reads as 0, which differs from the default 100 and so counts as a change: it is
    // stored and the roller is replaced.
    type(w->DiceButtonSizeEF, QString());
    w->OkayB->click();
    EXPECT_EQ(DiceButtonSize.value(), 0);
    EXPECT_TRUE(stored(QStringLiteral("DiceButtonSize")));
    EXPECT_TRUE(old.isNull());
    EXPECT_NE(DiceRollerW::IfOpen(), nullptr);
}

TEST_F(PreferencesWTest, TheStyleRuleStoresOnlyARealChange)
{
    // The style is compared without regard to case, so "style 3" shows row 2 and keeps its stored
    // spelling. "Fancy" matches no row and shows the default, row 1; OK then stores "Style 2"
    // because that differs from "Fancy". With nothing stored, the comparison is with the default,
    // so keeping row 1 stores nothing and choosing row 0 stores "Style 1".
    const struct {
        const char *name;
        const char *stored; // nullptr: nothing stored
        int shownRow;
        int chosenRow;
        const char *after; // nullptr: still nothing stored
        bool redraw;
    } cases[] = {
        {"case differs only", "style 3", 2, 2, "style 3", false},
        {"unknown style", "Fancy", 1, 1, "Style 2", true},
        {"none stored, default kept", nullptr, 1, 1, nullptr, false},
        {"none stored, Style 1 chosen", nullptr, 1, 0, "Style 1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one set of preferences, so the style left by the row before must go
        // first.
        XMLPreferences::prefs()->remove(QStringLiteral("DiceButtonStyle"));
        if (c.stored)
            DiceButtonStyle.set(QLatin1String(c.stored), false);
        // Repeated for each row because an earlier row may have redrawn the caption.
        DiceRollerW *roller = rollerWithStaleCaption();
        open();
        EXPECT_EQ(w->ButtonStylePM->currentIndex(), c.shownRow);
        w->ButtonStylePM->setCurrentIndex(c.chosenRow);
        // The sample button must follow the menu at once, before OK.
        EXPECT_EQ(w->Button_vl1->Style(), w->ButtonStylePM->currentText());
        w->OkayB->click();
        EXPECT_EQ(stored(QStringLiteral("DiceButtonStyle")), c.after != nullptr);
        if (c.after)
            EXPECT_EQ(DiceButtonStyle.value(), QLatin1String(c.after));
        EXPECT_EQ(roller->CustomDiceB[0]->Title(), c.redraw ? QStringLiteral("Attack") : QStringLiteral("stale"));
    }
}

TEST_F(PreferencesWTest, AButtonColourIsStoredAndWrittenOnlyWhenItChanged)
{
    DiceRollerW *roller = rollerWithStaleCaption();
    open();
    // The picker is accepted but returns the white already in use. That must not count as a
    // change, so there are five writes, no stored colour and no redraw.
    pickedColor = Color(255, 255, 255);
    clickSwatch(w->ButtonColorB);
    EXPECT_EQ(pickerPrompts, QStringList({"Select a color..."}));
    quint64 before = XMLPreferences::WriteCount();
    w->OkayB->click();
    EXPECT_EQ(XMLPreferences::WriteCount() - before, 5u);
    EXPECT_FALSE(stored(QStringLiteral("DiceButtonColor")));
    EXPECT_EQ(roller->CustomDiceB[0]->Title(), QStringLiteral("stale"));

    open();
    pickedColor = Color(200, 20, 20);
    clickSwatch(w->ButtonColorB);
    EXPECT_EQ(w->Button_vl1->MyColor(), QColor(200, 20, 20));
    // Taken after the swatch click, so the six writes counted are those made by OK: the usual five
    // and one more for the changed colour.
    before = XMLPreferences::WriteCount();
    w->OkayB->click();
    EXPECT_EQ(XMLPreferences::WriteCount() - before, 6u);
    EXPECT_EQ(DiceButtonColor.value(), Color(200, 20, 20));
    EXPECT_EQ(roller->CustomDiceB[0]->Title(), QStringLiteral("Attack"));
}

TEST_F(PreferencesWTest, TheCaptionSizeSizesTheSampleAndRedrawsTheRoller)
{
    DiceRollerW *roller = rollerWithStaleCaption();
    open();
    // The sample follows the typing and uses the whole part, so 14.5 gives 14 and an empty field
    // gives 0.
    type(w->DiceButtonCaptionSizeEF, QStringLiteral("14.5"));
    EXPECT_EQ(w->Button_vl1->TextSize(), 14);
    type(w->DiceButtonCaptionSizeEF, QString());
    EXPECT_EQ(w->Button_vl1->TextSize(), 0);
    // The typed 10.5 is compared with 10 before the fraction is cut. It counts as a change, so the
    // key is stored and the roller redrawn, although the stored number is 10 again.
    type(w->DiceButtonCaptionSizeEF, QStringLiteral("10.5"));
    w->OkayB->click();
    // A typed fraction is a change, though the whole number stored stays.
    EXPECT_EQ(DiceButtonCaptionSize.value(), 10);
    EXPECT_TRUE(stored(QStringLiteral("DiceButtonCaptionSize")));
    EXPECT_EQ(roller->CustomDiceB[0]->Title(), QStringLiteral("Attack"));
}

TEST_F(PreferencesWTest, TheChatColourFollowsEachClickAndIsStoredByOk)
{
    open();
    pickedColor = Color(0, 0, 200);
    clickSwatch(w->ChatColorB);
    // The click updates the window's own colour; the preference must stay untouched until OK.
    EXPECT_EQ(w->ChatColor, Color(0, 0, 200));
    EXPECT_FALSE(stored(QStringLiteral("ChatColor")));
    w->OkayB->click();
    EXPECT_EQ(PreferenceKeys::ChatColor.value(), Color(0, 0, 200));
}

TEST_F(PreferencesWTest, SoundChoosersBeepOnCancelAndPlayWhatWasChosen)
{
    makeFile(QStringLiteral("elsewhere/Horn.wav"), "horn");
    open();
    // A null answer plays a cancelled file dialog. Answers must be queued before the click that
    // asks for them.
    prompts->fileAnswers.push_back(nullptr);
    w->ReceiveMsgSoundB->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(w->ReceiveMsgSoundST->text(), QStringLiteral("ReceiveMessage.mp3"));

    prompts->fileAnswers.push_back(item(QStringLiteral("elsewhere/Horn.wav")));
    w->ReceivePvtMsgSoundB->click();
    EXPECT_EQ(w->ReceivePvtMsgSoundST->text(), QStringLiteral("Horn.wav"));
    QTest::mouseClick(w->ReceivePvtMsgSoundST, Qt::LeftButton);
    // One sound comes from choosing the file and one from clicking its name; the cancelled choice
    // adds none. They play on other threads, so the check keeps trying until both have arrived.
    VL_TRY_COMPARE(int(recorder->played.size()), 2);
    for (const auto &played : recorder->played) {
        EXPECT_EQ(played.name, QStringLiteral("Horn.wav"));
        EXPECT_EQ(played.volume, 100);
    }
    w->OkayB->click();
    EXPECT_EQ(ReceivePvtMessageSoundFile.value(), QStringLiteral("Horn.wav"));
}

TEST_F(PreferencesWTest, AnUncheckedSoundBoxDisablesItsChoiceAndKeepsTheStoredName)
{
    ReceiveMessageSoundFile.set(QStringLiteral("Old.wav"), false);
    open();
    w->ReceiveMsgSoundCB->setChecked(false);
    EXPECT_FALSE(w->ReceiveMsgSoundST->isEnabled());
    EXPECT_FALSE(w->ReceiveMsgSoundB->isEnabled());
    // The label is changed directly to give OK a different name to store. With the box unchecked
    // it must be ignored and "Old.wav" kept, so that turning the sound on again brings back the
    // earlier choice.
    w->ReceiveMsgSoundST->setText(QStringLiteral("Other.wav"));
    w->OkayB->click();
    EXPECT_FALSE(ReceiveMessageSound.value());
    EXPECT_EQ(ReceiveMessageSoundFile.value(), QStringLiteral("Old.wav"));

    // Stored off, the box opens unchecked with its choice disabled from the start.
    open();
    EXPECT_FALSE(w->ReceiveMsgSoundCB->isChecked());
    EXPECT_FALSE(w->ReceiveMsgSoundB->isEnabled());
    EXPECT_TRUE(w->ReceivePvtMsgSoundB->isEnabled());
}

TEST_F(PreferencesWTest, ReformatSizesFollowTheirBoxAndAreStoredOnlyWhileItIsChecked)
{
    ChatReformatMax.set(30, false);
    open();
    // The reformat box is unchecked, so this 40 must not reach the preferences: the stored 30
    // stays and no minimum appears either.
    type(w->ChatRefomatMaxEF, QStringLiteral("40"));
    w->OkayB->click();
    EXPECT_FALSE(ChatReformat.value());
    EXPECT_EQ(ChatReformatMax.value(), 30);
    EXPECT_FALSE(stored(QStringLiteral("kpref_ChatReformatMin")));

    open();
    w->ReformatChatCB->setChecked(true);
    EXPECT_TRUE(w->ChatReformatMinEF->isEnabled());
    EXPECT_TRUE(w->MaxChatST->isEnabled());
    type(w->ChatReformatMinEF, QStringLiteral("6"));
    w->OkayB->click();
    EXPECT_EQ(ChatReformatMin.value(), 6);

    // Stored on, the four open enabled.
    open();
    EXPECT_TRUE(w->ChatRefomatMaxEF->isEnabled());
    EXPECT_TRUE(w->MinChatST->isEnabled());
}

TEST_F(PreferencesWTest, DuringASessionTheNamesAreLockedAndOkUpdatesOurParticipant)
{
    Communications::Session session;
    // Makes the local session the current one. It is declared after the session and so is
    // destroyed before it, which keeps the scope from outliving what it points to.
    Communications::SessionScope scope(&session);
    // A connection type other than 0 is what locks the user name and the cloud server. The screen
    // name stays editable, and OK copies it with the text size and colour to our participant.
    session.connectionType = 1;
    session.participantMe = std::make_shared<ParticipantClass>(QStringLiteral("127.0.0.1"));
    open();
    EXPECT_FALSE(w->ChatUserNameEF->isEnabled());
    EXPECT_FALSE(w->CloudServerEF->isEnabled());
    EXPECT_TRUE(w->ChatScreenNameEF->isEnabled());
    type(w->ChatScreenNameEF, QStringLiteral("Gandalf"));
    type(w->ChatTextSizeEF, QStringLiteral("18"));
    pickedColor = Color(0, 128, 0);
    clickSwatch(w->ChatColorB);
    w->OkayB->click();
    EXPECT_EQ(session.participantMe->mScreenName(), QStringLiteral("Gandalf"));
    EXPECT_EQ(session.participantMe->mTextSize(), 18);
    EXPECT_EQ(session.participantMe->mTextColor(), Color(0, 128, 0));
    // The locked name is stored all the same.
    EXPECT_TRUE(stored(QStringLiteral("ChatName")));
    session.connectionType = 0;
    session.participantMe.reset();
}

TEST_F(PreferencesWTest, AnOpenChatWindowIsClearedAndShowsTheIncomingVolume)
{
    QStringList calls;
    bool chatOpen = false;
    PreferencesW::ChatWindowHooks chat;
    // Captured by reference, so setting chatOpen to true later is seen by the hooks already
    // installed.
    chat.isOpen = [&] { return chatOpen; };
    chat.clearEntryField = [&] { calls.append(QStringLiteral("clear")); };
    chat.showVolume = [&](double v) { calls.append(QStringLiteral("volume %1").arg(v)); };
    PreferencesW::ChatWindow() = chat;
    VolumeIncomingSounds.set(70, false);

    open();
    w->OkayB->click();
    // With the chat window reported closed, OK must not call the other two hooks.
    EXPECT_TRUE(calls.isEmpty());

    chatOpen = true;
    open();
    w->OkayB->click();
    open();
    w->PlayIncomingDiceSoundsCB->setChecked(false);
    w->OkayB->click();
    // Order matters as well as content: the entry field is cleared first, then the volume is
    // shown. The stored 70 is shown while incoming sounds are on, and 0 once their box is
    // unchecked.
    EXPECT_EQ(calls, QStringList({"clear", "volume 70", "clear", "volume 0"}));
}

TEST_F(PreferencesWTest, TheSoundNamesShowWholeInTheirPlaces)
{
    // The default private sound is the longest name of the shipped ones.
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The sound names are on the Chatting tab, which is brought to the front so that they are laid
    // out and appear in the picture.
    w->TabPanel1->setCurrentIndex(2);
    for (QLabel *name : {w->ReceiveMsgSoundST, w->ReceivePvtMsgSoundST}) {
        SCOPED_TRACE(name->text().toStdString());
        // A size hint wider than the label would mean that the end of the name is cut off. The
        // label must keep its width of 148, so a long name has to be made to fit without widening
        // it.
        EXPECT_LE(name->sizeHint().width(), name->width());
        EXPECT_EQ(name->width(), 148);
    }
    EXPECT_EQ(w->ReceivePvtMsgSoundST->text(), QStringLiteral("ReceivePvtMessage.mp3"));
    // A short name keeps the designed size.
    EXPECT_EQ(w->ReceiveMsgSoundST->font().pointSizeF(), 10);
    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    w->grab().save(QStringLiteral(VL_SCREENS_DIR "/preferences_sound_names.png"));
}

TEST_F(PreferencesWTest, PressesAndClosesWhileOkRunsAreIgnored)
{
    // The chat window's refresh runs in the middle of OK; the user's events could too.
    PreferencesW::ChatWindowHooks chat;
    chat.isOpen = [] { return true; };
    // Runs in the middle of OK. close() must be refused and both buttons must do nothing; an OK
    // accepted here would call this hook again and recurse without end. The count of five writes
    // below shows that OK ran once.
    chat.clearEntryField = [this] {
        EXPECT_FALSE(w->close());
        w->CancelB->click();
        w->OkayB->click();
        EXPECT_EQ(PreferencesW::IfOpen(), w.data());
    };
    PreferencesW::ChatWindow() = chat;
    open();
    type(w->ChatTextSizeEF, QStringLiteral("14"));
    const quint64 before = XMLPreferences::WriteCount();
    w->OkayB->click();
    EXPECT_EQ(XMLPreferences::WriteCount() - before, 5u);
    EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
    EXPECT_EQ(ChatTextSize.value(), 14);
}

TEST_F(PreferencesWTest, CancelAndAWindowManagerCloseLeaveThePreferencesFileByteForByte)
{
    // Writes the file first, so that there is a real content to compare with after each way of
    // closing.
    XMLPreferences::WritePrefFile();
    const QByteArray before = prefsFile();
    for (bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "Cancel" : "closed");
        open();
        w->VersionCheckCB->setChecked(false);
        type(w->ChatPortEF, QStringLiteral("3000"));
        type(w->DiceButtonSizeEF, QStringLiteral("70"));
        w->ButtonStylePM->setCurrentIndex(3);
        // Both ways out must drop the edits. The changes above would cause stores and a rebuilt
        // roller if they went through OK.
        if (byCancel)
            w->CancelB->click();
        else
            w->close();
        EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
        EXPECT_EQ(prefsFile(), before);
        EXPECT_TRUE(CheckVersionAtStartup.value());
        EXPECT_FALSE(stored(QStringLiteral("ChatPort")));
    }
}

TEST_F(PreferencesWTest, TabOnChattingFollowsTheTabNumbers)
{
    open();
    w->TabPanel1->setCurrentIndex(2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->ChatScreenNameEF->setFocus();
    QStringList order{w->ChatScreenNameEF->objectName()};
    // Thirteen presses give fourteen names with the starting field. The two reformat size fields
    // are absent because their box is unchecked and Qt's Tab order passes over disabled widgets.
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(order.join(u' ').toStdString(),
              "ChatScreenNameEF ChatPortEF ChatTextSizeEF ReformatChatCB PlayIncomingDiceSoundsCB "
              "AllowNewSoundsDownloadCB ReceiveMsgSoundCB ReceiveMsgSoundB ReceivePvtMsgSoungCB ReceivePvtMsgSoundB "
              "ChatUserNameEF CloudServerEF OkayB CancelB");
}

TEST_F(PreferencesWTest, AWrongTypeUnderAKeyShowsTheDefaultAndOkLeavesTheStoredValue)
{
    // Every key the window edits, stored with a value of another type.
    for (const char *key : {"Check_Version_At_Startup", "Default_Note_Font_Size", "AutoUseMasterScriptLibrary",
                            "Append_Dice_Rolls", "ShowChatMessages", "DiceRollSeparate", "ResultDecimalPlaces",
                            "SmartDecimalFormatter", "UseDefaultDiceSounds", "DiceButtonSize", "DiceButtonColor",
                            "DiceButtonCaptionSize", "ChatPort", "ChatTextSize", "ChatColor", "ChatReformat",
                            "ChatReformatMax", "kpref_ChatReformatMin", "ReceiveMessageSound", "ReceivePvtMessageSound",
                            "PlayIncomingDiceSounds", "AllowNewSoundsDownload"})
        XMLPreferences::prefs()->setValue(QLatin1String(key), Variant(QStringLiteral("wrong")));
    // The text preferences get a number instead, the reverse of the loop above.
    for (const char *key : {"MultipleDivider", "DiceButtonStyle", "ChatName", "ChatScreenName", "CloudServer",
                            "ReceiveMessageSoundFile", "ReceivePvtMessageSoundFile"})
        XMLPreferences::prefs()->setValue(QLatin1String(key), Variant(qint32(7)));
    open();
    EXPECT_EQ(text(w->DefaultNoteFontSizeEF), QStringLiteral("10"));
    EXPECT_EQ(text(w->ChatPortEF), QStringLiteral("2000"));
    EXPECT_EQ(text(w->DiceRollMultiDividerEF), QStringLiteral("------"));
    EXPECT_TRUE(w->VersionCheckCB->isChecked());
    EXPECT_EQ(w->ButtonStylePM->currentIndex(), 1);
    EXPECT_EQ(w->ReceiveMsgSoundST->text(), QStringLiteral("ReceiveMessage.mp3"));
    EXPECT_EQ(w->ButtonColorB->theColor, Color(255, 255, 255));
    // Checked so that OK also goes through storing the two reformat sizes, which it would
    // otherwise skip, with wrong types under their keys.
    w->ReformatChatCB->setChecked(true);
    w->OkayB->click();
    EXPECT_EQ(PreferencesW::IfOpen(), nullptr);
    // The field showed 2000, yet the stored text must remain: an unedited default may not
    // overwrite a value the window could not read.
    EXPECT_EQ(XMLPreferences::prefs()->value(QStringLiteral("ChatPort")).toString(), QStringLiteral("wrong"));
    EXPECT_EQ(XMLPreferences::prefs()->value(QStringLiteral("CloudServer")).toInteger(), 7);
    EXPECT_EQ(XMLPreferences::prefs()->value(QStringLiteral("DiceButtonSize")).toString(), QStringLiteral("wrong"));
}

TEST_F(PreferencesWTest, NumbersBeyondTheIntegerRangeAreClampedAndNonNumbersAreZero)
{
    open();
    // Pasted because the key filter would refuse the letter. 1e999 is beyond what a double can
    // hold and ends at the largest 32-bit integer, while a lone minus is no number and gives 0.
    paste(w->ChatTextSizeEF, QStringLiteral("1e999"));
    paste(w->DefaultNoteFontSizeEF, QStringLiteral("-"));
    type(w->DiceButtonSizeEF, QStringLiteral("-99999999999"));
    w->OkayB->click();
    EXPECT_EQ(ChatTextSize.value(), 2147483647);
    EXPECT_EQ(DefaultNoteFontSize.value(), 0);
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value
    // can't be written as a plain int literal.
    EXPECT_EQ(DiceButtonSize.value(), -2147483647 - 1);
}

TEST_F(PreferencesWTest, AChatPortOutsideOneTo65534KeepsTheStoredPort)
{
    // 2001 differs from the default 2000, so the rejected rows show that the stored port is kept
    // and not replaced by the default. 65534 and 1 are the outermost ports accepted, and 65535 and
    // 0 are the first ones refused on either side.
    const struct {
        const char *typed;
        qint32 stored;
    } cases[] = {{"0", 2001}, {"65535", 2001}, {"-5", 2001}, {"1e999", 2001}, {"65534", 65534}, {"1", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Set again on each round, since an accepted row leaves its own port stored.
        ChatPort.set(2001, false);
        open();
        paste(w->ChatPortEF, QLatin1String(c.typed));
        w->OkayB->click();
        EXPECT_EQ(ChatPort.value(), c.stored);
    }
}

TEST_F(PreferencesWTest, AMegabytePasteIntoANumberFieldIsReadByItsLeadingNumber)
{
    open();
    // About a million characters follow the number. Reading stops at the first x and gives 42. In
    // the next paste they are all digits, so the number itself is far too large and is clamped to
    // the largest integer.
    paste(w->ChatTextSizeEF, QStringLiteral("42") + QString(1 << 20, u'x'));
    paste(w->DiceButtonCaptionSizeEF, QStringLiteral("13") + QString(1 << 20, u'9'));
    w->OkayB->click();
    EXPECT_EQ(ChatTextSize.value(), 42);
    EXPECT_EQ(DiceButtonCaptionSize.value(), 2147483647);
}

TEST_F(PreferencesWTest, AHugeCaptionSizeStillPaintsTheSample)
{
    open();
    w->TabPanel1->setCurrentIndex(1);
    for (const char *size : {"2147483647", "-5", "0", "100000"}) {
        SCOPED_TRACE(size);
        paste(w->DiceButtonCaptionSizeEF, QLatin1String(size));
        // grab() makes the button paint itself, so the drawing code really runs with a huge, a
        // negative and a zero text size.
        EXPECT_FALSE(w->Button_vl1->grab().isNull());
    }
}

TEST_F(PreferencesWTest, ScreensOfTheThreeTabs)
{
    // A tinted button and a switched-off message sound are stored before opening, so the pictures
    // also show a coloured sample and disabled controls.
    DiceButtonColor.set(Color(180, 210, 255), false);
    ReceiveMessageSound.set(false, false);
    open();
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    const char *names[] = {"preferences_general", "preferences_dice_rolling", "preferences_chatting"};
    // The tab index picks the file name too, so the names must stay in the order of the tabs.
    for (int tab = 0; tab < 3; ++tab) {
        w->TabPanel1->setCurrentIndex(tab);
        EXPECT_TRUE(w->grab().save(QStringLiteral(VL_SCREENS_DIR "/") + QLatin1String(names[tab]) + QStringLiteral(".png")));
    }
}

} // namespace preferences_window_test
