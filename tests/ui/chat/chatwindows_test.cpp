// The chat window, its participant list and private prompt, and the chat
// console, offscreen.
#include "support/waitfor.h"
#include "chatwindowtest.h"

#include "../shell/screenshots.h"
#include "core/preferencekeys.h"
#include "ui/chat/chatconsolew.h"
#include "ui/chat/chatentry.h"
#include "ui/chat/chatinstall.h"
#include "ui/chat/chatrules.h"
#include "ui/chat/chattextfield.h"
#include "ui/controls/displaypieces.h"
#include "ui/chat/chatw.h"
#include "ui/chat/participantdot.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/soundvolumeclass.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/menufonttarget.h"
#include "ui/controls/vl_listbox.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>

namespace ChatTest {

namespace {

// Reads the document block by block, so an entry is one paragraph without its line end. A
// QTextDocument keeps at least one block, so an empty field gives one empty string and calling
// last() on the result is valid.
QStringList paragraphs(const QTextEdit *field)
{
    QStringList out;
    for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Returns the first visible prompter among the top-level windows. The visibility test passes over
// one that is hidden or closed but not yet deleted. With none open the result is null, so callers
// assert on it before using it.
MultiPrompter *openPrompter()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<MultiPrompter *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Answers the next pop-up menu with the item of that text.
class MenuChoice
{
public:
    // The hook captures this object's address, so the object has to live until the menu has popped
    // up. The tests give it a scope of its own around the click.
    explicit MenuChoice(const QString &item)
    {
        // The hook stands in for showing the menu: it sees the finished QMenu and returns the
        // action as the user's choice. Null, when no text matches, amounts to dismissing the menu.
        ControlHooks::SetMenuPopup([this, item](QMenu &menu, const QPoint &) -> QAction * {
            for (QAction *a : menu.actions()) {
                // Records each entry in menu order, a separator as "-" and a disabled one with "
                // (off)" after it, so one list comparison checks order, wording and enabled state
                // together.
                items << (a->isSeparator() ? QStringLiteral("-") : a->text())
                             + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
                // Compares the raw text, mnemonic included: "&Copy" matches where "Copy" would
                // not.
                if (a->text() == item)
                    chosen = a;
            }
            return chosen;
        });
    }
    // Removes the hook instead of restoring an earlier one, so two of these must not overlap: the
    // inner one's end would leave the outer one without effect.
    ~MenuChoice() { ControlHooks::SetMenuPopup({}); }
    QStringList items;
    // Stays null when the menu never popped up or held no such item, which lets a test tell a
    // missing item from a command that did nothing.
    QAction *chosen = nullptr;
};

} // namespace

TEST_F(ChatWindowTest, ReturnSendsTheEntryToEveryoneAndResetsItPlain)
{
    // Set before the window opens, and to a size other than the 12 points that the style tests
    // start from, so finding 14 after the send shows that the reset uses the preference.
    PreferenceKeys::ChatTextSize.set(14, false);
    ChatW *w = open();
    type(w, QStringLiteral("hello all"));
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return);
    EXPECT_EQ(paragraphs(w->MessagesEF).last(), QStringLiteral("[Myself] hello all"));
    EXPECT_EQ(w->MessageEntryEF->toPlainText(), QString());
    // The entry is empty by now, so this is the format that the next typed character would take,
    // not that of existing text.
    const QTextCharFormat typing = w->MessageEntryEF->currentCharFormat();
    EXPECT_EQ(typing.fontPointSize(), 14);
    EXPECT_EQ(typing.foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(typing.font().bold());
}

// Return and Shift+Return both leave a blank entry as it is, so the three spaces are neither sent
// nor followed by a line break. Once there is other text, Shift+Return breaks the line and sends
// nothing.
TEST_F(ChatWindowTest, ReturnKeysInTheEntry)
{
    ChatW *w = open();
    type(w, QStringLiteral("   "));
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return);
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w->MessageEntryEF->toPlainText(), QStringLiteral("   "));
    // Without this the three spaces would still stand before "two" and the exact comparison below
    // would fail.
    w->MessageEntryEF->clear();
    type(w, QStringLiteral("two"));
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return, Qt::ShiftModifier);
    type(w, QStringLiteral("lines"));
    EXPECT_EQ(w->MessageEntryEF->toPlainText(), QStringLiteral("two\nlines"));
    EXPECT_FALSE(paragraphs(w->MessagesEF).join(QString()).contains(QStringLiteral("two")));
}

TEST_F(ChatWindowTest, OptionReturnInANonBlankEntryOpensThePrivatePrompt)
{
    ChatW *w = open();
    // Row 1 is Ann; row 0 is the user's own. The prompt takes its recipients from this selection.
    selectRows(w, {1});
    type(w, QStringLiteral("secret"));
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return, Qt::AltModifier);
    MultiPrompter *prompt = openPrompter();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->MessageST->Text(), QStringLiteral("This private message will be delivered to:\nAnn"));
}

TEST_F(ChatWindowTest, TextThatDidNotGoOutStaysInTheEntry)
{
    ChatW *w = open();
    // Changed once the window is open, so it is the send that meets the missing connection. The
    // text must survive, since the user would otherwise have to type it again.
    session.connectionType = 0;
    type(w, QStringLiteral("nobody hears"));
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return);
    EXPECT_EQ(w->MessageEntryEF->toPlainText(), QStringLiteral("nobody hears"));
    EXPECT_TRUE(ShellTest::console().contains(
        QStringLiteral("Please connect to a Vellomar network before attempting to send messages.")));
}

TEST_F(ChatWindowTest, ClearEmptiesTheTranscriptFromItsMenuAndFromTheEditMenu)
{
    ChatW *w = open();
    session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("one")));
    type(w, QStringLiteral("keep"));
    // Emits the signal that the contextual menu's choice arrives by, without opening a menu. The
    // command is in lower case here and capitalised in the console test, and both must work.
    emit w->MessagesEF->vl_ContextualMenuAction(QStringLiteral("clear"));
    EXPECT_TRUE(w->MessagesEF->document()->isEmpty());
    EXPECT_EQ(w->MessageEntryEF->toPlainText(), QStringLiteral("keep"));
    session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("two")));
    // The window holds two text fields, so the focus is put on the transcript before the Edit
    // command is given.
    w->MessagesEF->setFocus();
    ASSERT_TRUE(w->MenuAction(QStringLiteral("EditClear")));
    EXPECT_TRUE(w->MessagesEF->document()->isEmpty());
}

TEST_F(ChatWindowTest, TextCommandsStyleTheEntrysSelectionAndSmallerStopsAtOne)
{
    ChatW *w = open();
    type(w, QStringLiteral("abc"));
    w->MessageEntryEF->selectAll();
    w->MenuAction(QStringLiteral("TextLargerText"));
    // The entry starts at 12 points and each command moves the size by one: 12 to 13 here, then
    // two steps down to 11.
    EXPECT_EQ(w->MessageEntryEF->textCursor().charFormat().fontPointSize(), 13);
    w->MenuAction(QStringLiteral("TextSmallerText"));
    w->MenuAction(QStringLiteral("TextSmallerText"));
    EXPECT_EQ(w->MessageEntryEF->textCursor().charFormat().fontPointSize(), 11);
    // Ten steps take 11 down to 1. The other ten must change nothing, as a point size of zero or
    // less is not valid in Qt.
    for (int i = 0; i < 20; ++i)
        w->MenuAction(QStringLiteral("TextSmallerText"));
    EXPECT_EQ(w->MessageEntryEF->textCursor().charFormat().fontPointSize(), 1);
    w->MenuAction(QStringLiteral("TextBold"));
    EXPECT_TRUE(w->MessageEntryEF->textCursor().charFormat().font().bold());
    // Answers the colour dialog: the picked colour goes out through the last parameter and true
    // means that the user accepted. The hook is cleared right after the command so that it cannot
    // answer for a later test.
    ControlHooks::SetColorPicker([](Color, const QString &prompt, Color &chosen) {
        EXPECT_EQ(prompt, QStringLiteral("Select a color..."));
        chosen = Color(0, 0, 255);
        return true;
    });
    w->MenuAction(QStringLiteral("TextColorMenu"));
    ControlHooks::SetColorPicker({});
    EXPECT_EQ(w->MessageEntryEF->textCursor().charFormat().foreground().color(), QColor(0, 0, 255));
}

// Each Text command acts on the selection's own style, whichever way the
// selection was made: "AA" in one style, then "bb" in the other, "bb"
// selected leftwards and rightwards. The Font menu reads its font as well.
TEST_F(ChatWindowTest, TextCommandsTakeTheStyleOfTheSelectionItselfMadeEitherWay)
{
    // One command with the styles on both sides of the selection's edge. The two functions adjust
    // a 12 point base format, so a case names just what differs.
    struct Case {
        const char *command;
        std::function<void(QTextCharFormat &)> before; // the style of "AA"
        std::function<void(QTextCharFormat &)> selected; // the style of "bb"
        std::function<bool(const QTextCharFormat &)> after; // "bb" after the command
    };
    // Builds a function that sets one size. The inner lambda holds the number by value because it
    // is called long after this call has returned.
    const auto size = [](double points) { return [points](QTextCharFormat &f) { f.setFontPointSize(points); }; };
    // The two styles differ in the very property that the command changes, so reading the wrong
    // character shows. With "AA" at 12 and "bb" at 20, Larger gives 21 when it reads "bb" but 13
    // when it reads "AA"; a toggle would likewise go the wrong way.
    const Case cases[] = {
        {"TextBold", [](QTextCharFormat &) {}, [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); },
         [](const QTextCharFormat &f) { return f.fontWeight() < QFont::Bold; }},
        {"TextBold", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }, [](QTextCharFormat &) {},
         [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }},
        {"TextItalic", [](QTextCharFormat &) {}, [](QTextCharFormat &f) { f.setFontItalic(true); },
         [](const QTextCharFormat &f) { return !f.fontItalic(); }},
        {"TextUnderline", [](QTextCharFormat &f) { f.setFontUnderline(true); }, [](QTextCharFormat &) {},
         [](const QTextCharFormat &f) { return f.fontUnderline(); }},
        {"TextLargerText", size(12), size(20), [](const QTextCharFormat &f) { return f.fontPointSize() == 21; }},
        {"TextSmallerText", size(20), size(12), [](const QTextCharFormat &f) { return f.fontPointSize() == 11; }},
    };
    ChatW *w = open();
    for (const Case &c : cases) {
        for (const bool leftwards : {true, false}) {
            SCOPED_TRACE(std::string(c.command) + (leftwards ? " leftwards" : " rightwards"));
            w->MessageEntryEF->clear();
            QTextCursor cursor(w->MessageEntryEF->document());
            QTextCharFormat first;
            first.setFontPointSize(12);
            // The families differ between the two runs so that the Font menu's answer tells which
            // run it was read from.
            first.setFontFamilies({QStringLiteral("Serif")});
            c.before(first);
            cursor.insertText(QStringLiteral("AA"), first);
            QTextCharFormat second;
            second.setFontPointSize(12);
            second.setFontFamilies({QStringLiteral("Monospace")});
            c.selected(second);
            cursor.insertText(QStringLiteral("bb"), second);
            w->MessageEntryEF->setFocus();
            // "AAbb" has positions 0 to 4, with "bb" between 2 and 4. Selected leftwards the
            // cursor ends at 2, where QTextCursor::charFormat() describes the character before it,
            // the second "A". That direction catches a command that asks the bare cursor for its
            // style.
            cursor.setPosition(leftwards ? 4 : 2);
            cursor.setPosition(leftwards ? 2 : 4, QTextCursor::KeepAnchor);
            w->MessageEntryEF->setTextCursor(cursor);
            // EF_SelFont() takes no field, so its answer is checked just when the entry really has
            // the focus; offscreen the window may not be active.
            if (w->MessageEntryEF->hasFocus())
                EXPECT_EQ(MenuModule::EF_SelFont(), QStringLiteral("Monospace")) << "the Font menu's font";
            ASSERT_TRUE(w->MenuAction(QString::fromLatin1(c.command)));
            // charFormat() describes the character before the position, so 3 is the first "b" and
            // 4 the second. Both are looked at in case the command reached just one of them.
            for (const int position : {3, 4}) {
                QTextCursor at(w->MessageEntryEF->document());
                at.setPosition(position);
                EXPECT_TRUE(c.after(at.charFormat())) << "character " << position;
            }
            QTextCursor at(w->MessageEntryEF->document());
            // Position 1 describes the first "A", which lies outside the selection and must keep
            // its weight and size.
            at.setPosition(1);
            QTextCharFormat untouched = first;
            EXPECT_EQ(at.charFormat().fontWeight() >= QFont::Bold, first.fontWeight() >= QFont::Bold) << "AA as it was";
            EXPECT_EQ(at.charFormat().fontPointSize(), first.fontPointSize());
        }
    }
}

TEST_F(ChatWindowTest, SplitterProportionsAreRestoredAndDefaultAtFirst)
{
    ChatW *w = open();
    // The tolerance allows for the bar resting on whole pixels.
    EXPECT_NEAR(w->SmartSplitter1->splitter().proportion(), 0.5, 0.02);
    // The horizontal bar goes as low as the entry below it lets it.
    const double lowest = w->SmartSplitter2->splitter().proportion();
    EXPECT_GT(lowest, 0.75);
    w->SmartSplitter1->splitter().setProportion(Variant(0.4));
    w->SmartSplitter2->splitter().setProportion(Variant(0.5));
    // Reads back what the splitters made of 0.4 and 0.5, since rounding or a minimum size can
    // shift them. The stored preferences are compared with these values, not with the ones asked
    // for.
    const double vertical = w->SmartSplitter1->splitter().proportion();
    const double horizontal = w->SmartSplitter2->splitter().proportion();
    // Makes sure that the bar really left its default place; otherwise the restore below would
    // prove nothing.
    EXPECT_LT(horizontal, lowest);
    w->close();
    // Deferred deletes wait for an event loop, and the test runs none here. Delivering them by
    // hand destroys the window, so that the next open() builds a new one that has to read the
    // preferences.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ChatW::IfOpen());
    // The stored numbers must match exactly; the reopened window's bars need only be near them, as
    // they are laid out in pixels again.
    EXPECT_DOUBLE_EQ(PreferenceKeys::ChatWindowSplitterPercent.value(), vertical);
    EXPECT_DOUBLE_EQ(PreferenceKeys::ChatWindowHorizontalSplitter.value(), horizontal);
    ChatW *again = open();
    EXPECT_NEAR(again->SmartSplitter1->splitter().proportion(), vertical, 0.02);
    EXPECT_NEAR(again->SmartSplitter2->splitter().proportion(), horizontal, 0.02);
}

TEST_F(ChatWindowTest, TheSpeakerStoresTheIncomingVolume)
{
    ChatW *w = open();
    // The fraction is cut off, not rounded: 40.7 is stored as 40. A volume of zero also turns the
    // incoming dice sounds off, and a volume above it turns them on again.
    for (auto [volume, stored, dice] : {std::tuple{0.0, 0, false}, {40.7, 40, true}}) {
        w->SoundVolumeClass1->volumeChanged(volume);
        EXPECT_EQ(PreferenceKeys::VolumeIncomingSounds.value(), stored);
        EXPECT_EQ(PreferenceKeys::PlayIncomingDiceSounds.value(), dice);
    }
}

TEST_F(ChatWindowTest, DotsAreStarsForGameMastersDiscsOtherwiseSlashedForADedicatedHost)
{
    const Color green(0, 160, 0);
    const QImage star = ParticipantDot::Dot(green, true, false);
    const QImage disc = ParticipantDot::Dot(green, false, false);
    const QImage slashed = ParticipantDot::Dot(green, false, true);
    // A dot is 12 by 12 pixels, so the coordinates below run from 0 to 11.
    ASSERT_EQ(star.size(), QSize(12, 12));
    EXPECT_EQ(star.pixelColor(6, 5), QColor(0, 160, 0));
    EXPECT_EQ(star.pixelColor(1, 10).alpha(), 0);        // between the star's feet
    EXPECT_EQ(disc.pixelColor(0, 11).alpha(), 0);         // outside the disc's rim
    EXPECT_EQ(disc.pixelColor(6, 10), QColor(0, 160, 0));
    EXPECT_EQ(disc.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(slashed.pixelColor(6, 6).alpha(), 0);       // on the slash
    EXPECT_EQ(slashed.pixelColor(9, 3), QColor(0, 160, 0));
    // Compares addresses, not pixels: two images share their bits only when they are copies of one
    // QImage. constBits() is needed because bits() would detach and give each image its own data.
    EXPECT_EQ(star.constBits(), ParticipantDot::Dot(green, true, false).constBits()); // drawn once
}

TEST_F(ChatWindowTest, TheListShowsEveryParticipantWithItsAddress)
{
    ChatW *w = open();
    // The user, Ann and Bob, in the order of session.participants; other tests use row and list
    // index alike.
    ASSERT_EQ(w->ParticipantsLB->topLevelItemCount(), 3);
    // The list and the transcript show "Annie", while messages and the private prompt address the
    // same participant as "Ann". Expected texts have to use the name that belongs to each place.
    EXPECT_EQ(w->ParticipantsLB->topLevelItem(1)->text(0), QStringLiteral("Annie"));
    EXPECT_EQ(w->ParticipantsLB->topLevelItem(1)->text(1), ann->mIP());
    EXPECT_FALSE(w->ParticipantsLB->RowPicture(2).isNull());
}

TEST_F(ChatWindowTest, ARefillKeepsSelectedWhoIsStillListed)
{
    ChatW *w = open();
    selectRows(w, {1, 2});
    // Takes out Bob, who is selected in row 2. The refill has to find Ann again among the new rows
    // and drop the one who left.
    session.participants.removeAt(2);
    session.LoadWindowsParticipantLists();
    EXPECT_EQ(w->SelectedParticipants(), QList<ParticipantPtr>{ann});
}

TEST_F(ChatWindowTest, RightClickSelectsTheRowUnlessSeveralAreSelectedAndCopiesItsAddress)
{
    ChatW *w = open();
    selectRows(w, {0});
    {
        MenuChoice choice(QStringLiteral("Copy IP Address to Clipboard"));
        rightClickRow(w, 1, 0);
        // Both rank items are present but disabled in this session, so the menu keeps its shape
        // whoever is clicked.
        EXPECT_EQ(choice.items, (QStringList{QStringLiteral("Send Private Message..."), QStringLiteral("-"),
                                             QStringLiteral("Promote to GM (off)"), QStringLiteral("Demote to non-GM (off)"),
                                             QStringLiteral("-"), QStringLiteral("Copy IP Address to Clipboard")}));
    }
    EXPECT_EQ(w->SelectedParticipants(), QList<ParticipantPtr>{ann});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ann->mIP());
    // With two rows selected, a right click on a third must leave the selection alone, or a
    // message meant for several would go to the row under the mouse.
    selectRows(w, {0, 1});
    {
        MenuChoice choice(QStringLiteral("Send Private Message..."));
        rightClickRow(w, 2, 1);
    }
    EXPECT_EQ(w->SelectedParticipants(), (QList<ParticipantPtr>{session.participantMe, ann}));
    MultiPrompter *prompt = openPrompter();
    ASSERT_TRUE(prompt);
    // The user's own row is selected too, but is left out of the recipients.
    EXPECT_EQ(prompt->MessageST->Text(), QStringLiteral("This private message will be delivered to:\nAnn"));
}

TEST_F(ChatWindowTest, PrivateAnswersGoToThosePromptedWhoAreStillThere)
{
    ChatW *w = open();
    selectRows(w, {0, 1});
    w->DoPrivateMessagePrompt();
    MultiPrompter *prompt = openPrompter();
    ASSERT_TRUE(prompt);
    const QList<QWidget *> fields = prompt->Fields();
    // The message text is the first of the prompt's three fields.
    ASSERT_EQ(fields.size(), 3);
    ASSERT_TRUE(qobject_cast<QTextEdit *>(fields[0]));
    qobject_cast<QTextEdit *>(fields[0])->setPlainText(QStringLiteral("psst"));
    ShellTest::saveScreenshot(prompt, QStringLiteral("private_message_prompt"));
    // A refill while the prompt is open keeps the choice.
    session.LoadWindowsParticipantLists();
    prompt->OkayB_Action();
    // Waits for the line, as the answer may reach the window only after OkayB_Action() has
    // returned. The sender is named among the recipients, after Ann.
    VL_TRY_VERIFY(paragraphs(w->MessagesEF).contains(QStringLiteral("[Myself]  *Private(Ann, Me)* psst")));
}

TEST_F(ChatWindowTest, AnAnswerWhoseRecipientsLeftSendsNothingAndSaysWhy)
{
    ChatW *w = open();
    selectRows(w, {1});
    w->DoPrivateMessagePrompt();
    MultiPrompter *prompt = openPrompter();
    ASSERT_TRUE(prompt);
    if (auto *text = qobject_cast<QTextEdit *>(prompt->Fields().at(0)))
        text->setPlainText(QStringLiteral("psst"));
    // The sole recipient leaves between the question and the answer, so the list of those prompted
    // has to be checked again when the answer comes in.
    session.participants.removeAt(1);
    session.LoadWindowsParticipantLists();
    prompt->OkayB_Action();
    VL_TRY_VERIFY(ShellTest::console().contains(ChatRules::NoRecipientsText()));
    // Comes after the wait above: once the notice is in the console the answer has been dealt
    // with, so a missing "psst" means that it was not sent, not that it is still on its way.
    EXPECT_FALSE(paragraphs(w->MessagesEF).join(QString()).contains(QStringLiteral("psst")));
}

TEST_F(ChatWindowTest, OnlyThePromptsOwnTokenCountsAsAnAnswer)
{
    ChatW *w = open();
    // A notifier that no prompt handed out. Its token is an empty Variant.
    auto stray = std::make_shared<vl_DataNotifier>(Variant(), Variant(), QString(), 0, 0);
    // Three values in the form of a real answer, so that the notifier is not turned down merely
    // because its data is malformed.
    auto answer = std::make_shared<VariantListClass>();
    answer->Append(QStringLiteral("forged"));
    answer->Append(QString());
    answer->Append(true);
    stray->myData = Variant(answer);
    // With a valid recipient selected, an empty selection cannot be what stops the message.
    selectRows(w, {1});
    w->ParticipantsLB_DataAvailable(stray);
    EXPECT_FALSE(paragraphs(w->MessagesEF).join(QString()).contains(QStringLiteral("forged")));
}

TEST_F(ChatWindowTest, PrivateSendsFromElsewhereAskTheSelection)
{
    ChatW *w = open();
    selectRows(w, {0});
    // The flag decides what a selection of just the user's own row gives: with true there is no
    // result and the console says why, with false there is a result whose list is empty. Callers
    // must therefore tell no list from an empty one.
    EXPECT_FALSE(w->GetParticipantsList(true));
    EXPECT_TRUE(ShellTest::console().contains(ChatRules::OnlyYourselfText()));
    ASSERT_TRUE(w->GetParticipantsList(false));
    EXPECT_TRUE((*w->GetParticipantsList(false))->IsEmpty());
}

TEST_F(ChatWindowTest, TheConsoleShowsOnlyPublicTrafficWithOwnLinesOnTheLeft)
{
    ChatConsoleW *console = ChatConsoleW::ChatConsoleW_();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
    // Only the width is checked; the height is compared with itself and may be anything.
    EXPECT_EQ(console->size(), QSize(446, console->size().height()));
    session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("for all")));
    // The recipient list makes this message private, which keeps it out of the console and opens
    // the chat window instead.
    session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("for me"), {QStringLiteral("Me")}));
    session.SendMessageToWindows(chatText(QStringLiteral("Me"), QStringLiteral("mine")));
    const QStringList lines = paragraphs(console->MessagesEF);
    EXPECT_TRUE(lines.contains(QStringLiteral("[Annie] for all")));
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("for me")));
    // The user's own message was sent last, so the last block is its line. The mask removes the
    // vertical alignment flags before the comparison.
    EXPECT_EQ(console->MessagesEF->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    ASSERT_TRUE(ChatW::IfOpen()); // the private line opened the chat window
    ShellTest::saveScreenshot(console, QStringLiteral("chat_console"));
    emit console->MessagesEF->vl_ContextualMenuAction(QStringLiteral("Clear"));
    EXPECT_TRUE(console->MessagesEF->document()->isEmpty());
}

TEST_F(ChatWindowTest, ScreenshotOfEveryEntryKindAndDot)
{
    // Has to be set before open(), where the window takes its splitter position from the
    // preference.
    PreferenceKeys::ChatWindowSplitterPercent.set(0.55, false);
    auto host = addParticipant(QStringLiteral("Host"), QStringLiteral("Dedicated Host"), Color(120, 0, 160));
    host->setMConnectionType(QStringLiteral("Dedicated"));
    ChatW *w = open();
    w->resize(760, 520);
    auto system = std::make_shared<MessageClass>();
    system->CreateAs_SystemMessage(std::make_shared<VariantListClass>(), QStringLiteral("Ann was promoted to Game Master by Bob"));
    auto left = std::make_shared<MessageClass>();
    left->CreateAs_Disconnect(host);
    // One message of each kind: public from another and from the user, private, a roll, a forced
    // roll, a system line and a disconnection.
    for (const MessageClassPtr &m :
         {chatText(QStringLiteral("Ann"), QStringLiteral("Hello, everyone!")), chatText(QStringLiteral("Me"), QStringLiteral("Hi Ann.")),
          chatText(QStringLiteral("Bob"), QStringLiteral("A secret for two."), {QStringLiteral("Me"), QStringLiteral("Ann")}),
          diceRoll(QStringLiteral("Ann"), QStringLiteral("3d6 = 4 + 2 + 5 = 11")),
          forcedRoll(QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("d20 = 17"), {QStringLiteral("Bob")}),
          system, left})
        session.SendMessageToWindows(m);
    type(w, QStringLiteral("Typing a reply..."));
    // Lets the event loop run for a moment so that layout and painting are done before the picture
    // is taken.
    QTest::qWait(50);
    ShellTest::saveScreenshot(w, QStringLiteral("chat_window"));
    // A lower bound, because blank paragraphs stand between entries and an entry may take more
    // than one.
    EXPECT_GE(paragraphs(w->MessagesEF).size(), 14);
}

TEST_F(ChatWindowTest, ALongLineIsShownInPiecesCopiedWholeAndTheNextLineFollowsIt)
{
    ChatW *w = open();
    // One text without a single place to break and one with spaces throughout. The second grows by
    // 11 characters a time and ends at 200002, after 18182 rounds.
    const QString unbroken(200000, u'x');
    QString words;
    while (words.size() < 200000)
        words += QStringLiteral("many words ");
    for (const QString &text : {unbroken, words}) {
        SCOPED_TRACE(text.left(10).toStdString());
        w->MessagesEF->clear();
        session.SendMessageToWindows(chatText(QStringLiteral("Ann"), text));
        session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("short")));
        // QTextBlock::length() counts the block's own separator, hence the one taken off. The
        // assertion stops at the first overlong piece, as there may be very many blocks.
        for (QTextBlock b = w->MessagesEF->document()->begin(); b.isValid(); b = b.next())
            ASSERT_LE(b.length() - 1, DisplayPieces::kLongestPiece);
        EXPECT_EQ(paragraphs(w->MessagesEF).last(), QStringLiteral("[Annie] short"));
        w->MessagesEF->selectAll();
        w->MessagesEF->copy();
        // The cuts between pieces are for display and must not appear as line breaks in the copied
        // text, while the blank line between the two messages must.
        EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("[Annie] ") + text
                                                               + QStringLiteral("\n\n[Annie] short")));
    }
}

TEST_F(ChatWindowTest, ALongLinePastedIntoTheEntryGoesOutUnchanged)
{
    ChatW *w = open();
    QString text;
    // Running numbers, "0123456789101112" and so on, so that a lost, doubled or swapped piece
    // changes the text; a repeated letter would hide a swap.
    for (int i = 0; text.size() < 50000; ++i)
        text += QString::number(i);
    QApplication::clipboard()->setText(text);
    w->MessageEntryEF->setFocus();
    w->MessageEntryEF->paste();
    EXPECT_GT(w->MessageEntryEF->document()->blockCount(), 1); // shown in pieces
    QTest::keyClick(w->MessageEntryEF, Qt::Key_Return);
    EXPECT_EQ(w->MessageEntryEF->toPlainText(), QString());
    w->MessagesEF->selectAll();
    w->MessagesEF->copy();
    // The pieces were joined twice by now, once when the entry was sent and once when the
    // transcript was copied, and the text must still be the pasted one.
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("[Myself] ") + text));
    for (QTextBlock b = w->MessagesEF->document()->begin(); b.isValid(); b = b.next())
        EXPECT_LE(b.length() - 1, DisplayPieces::kLongestPiece);
}

TEST_F(ChatWindowTest, ThePrivatePromptShowsItsWholeCheckBoxText)
{
    ChatW *w = open();
    selectRows(w, {0, 1});
    w->DoPrivateMessagePrompt();
    MultiPrompter *prompt = openPrompter();
    ASSERT_TRUE(prompt);
    QCheckBox *box = prompt->findChild<QCheckBox *>();
    // The prompter can hold check boxes that it does not show, so a visible one replaces whichever
    // findChild() came upon first.
    for (QCheckBox *candidate : prompt->findChildren<QCheckBox *>())
        if (candidate->isVisible())
            box = candidate;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("Show all recipients to each recipient?"));
    // The size hint is the room that the box needs for its whole text; a hint wider than the box
    // would mean that the text is cut off.
    EXPECT_LE(box->sizeHint().width(), box->width());
    EXPECT_EQ(box->geometry().left(), 20);
    EXPECT_EQ(box->width(), 310);
    ShellTest::saveScreenshot(prompt, QStringLiteral("private_message_prompt_whole"));
}

TEST_F(ChatWindowTest, HiddenParticipantsComeBackAtTheShareTheyHad)
{
    ChatW *w = open();
    SmartSplitter &bar = w->SmartSplitter1->splitter();
    bar.setProportion(Variant(0.4));
    // The position as the splitter settled it, which may not be exactly 0.4. Hiding moves the bar
    // to 0, so this share has to be remembered elsewhere and come back exactly.
    const double before = bar.proportion();
    w->HideParticipants();
    EXPECT_EQ(bar.proportion(), 0.0);
    w->ShowParticipants();
    EXPECT_DOUBLE_EQ(bar.proportion(), before);
}

TEST_F(ChatWindowTest, TheEntryIsTheFontMenusTargetOnlyWhileItHasTheFocus)
{
    ChatW *w = open();
    w->activateWindow();
    // A widget gets the keyboard focus only while its window is active, so the test cannot go on
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->MessageEntryEF->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(MenuModule::FontTargetField().data(), w->MessageEntryEF);
    w->MessagesEF->setFocus();
    QCoreApplication::processEvents();
    // The transcript is a text field as well, but read-only, so it does not become the target: the
    // Font menu is left with none.
    EXPECT_EQ(MenuModule::FontTargetField().data(), nullptr);
}

// The transcript's contextual Clear is the Edit menu's own item: chosen
// once, it empties the transcript once, in the chat window and the console.
TEST_F(ChatWindowTest, TheTranscriptsContextualClearEmptiesItOnce)
{
    ChatW *chat = open();
    ChatConsoleW *console = ChatConsoleW::ChatConsoleW_();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
    const struct {
        const char *name;
        SuperChatWindow *window;
        QTextEdit *transcript;
    } windows[] = {{"chat", chat, chat->MessagesEF}, {"console", console, console->MessagesEF}};
    for (const auto &place : windows) {
        SCOPED_TRACE(place.name);
        // The line goes to both windows, so each round starts with something to clear in the
        // window under test.
        session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("roll for initiative")));
        place.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(place.window));
        ASSERT_FALSE(place.transcript->document()->isEmpty());
        // An empty transcript looks the same after one clearing or two. Counting the change
        // signals from here on tells them apart.
        int changes = 0;
        const QMetaObject::Connection counting =
            QObject::connect(place.transcript, &QTextEdit::textChanged, [&changes] { ++changes; });
        {
            MenuChoice choice(QStringLiteral("Clear"));
            // The click goes to the viewport because that is the widget inside a QTextEdit that
            // receives mouse events.
            QTest::mouseClick(place.transcript->viewport(), Qt::RightButton, {}, QPoint(5, 5));
            ASSERT_TRUE(choice.chosen);
        }
        QCoreApplication::processEvents();
        // The lambda refers to a counter that ends with this round of the loop, so it must be
        // disconnected before the transcript can change again.
        QObject::disconnect(counting);
        EXPECT_TRUE(place.transcript->document()->isEmpty());
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(ChatWindowTest, TheTranscriptsCopyReachesTheClipboardByKeyMenuAndItsOwnMenu)
{
    ChatW *chat = open();
    ChatConsoleW *console = ChatConsoleW::ChatConsoleW_();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(console));
    session.SendMessageToWindows(chatText(QStringLiteral("Ann"), QStringLiteral("roll for initiative")));
    session.SendMessageToWindows(chatText(QStringLiteral("Bob"), QStringLiteral("the goblins wait")));
    const struct {
        const char *name;
        SuperChatWindow *window;
        QTextEdit *transcript;
    } windows[] = {{"chat", chat, chat->MessagesEF}, {"console", console, console->MessagesEF}};
    for (const auto &place : windows) {
        place.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(place.window));
        // The text that a copy of everything has to yield, taken from the paragraphs and so
        // independent of the clipboard.
        const QString whole = paragraphs(place.transcript).join(QLatin1Char('\n'));
        ASSERT_TRUE(whole.contains(QStringLiteral("roll for initiative")));
        const struct {
            const char *way;
            // These capture by reference and are called in the same round of the outer loop, while
            // the window they refer to is still the current one.
            std::function<void()> copy;
        } ways[] = {
            {"Ctrl+C", [&] { QTest::keyClick(place.window->windowHandle(), Qt::Key_C, Qt::ControlModifier); }},
            {"Edit > Copy",
             [&] {
                 // The enabled state follows the focused field and its selection, so it is brought
                 // up to date before it is read. A failed assertion leaves just this lambda; the
                 // clipboard then still holds "earlier" and the comparison in the loop fails too.
                 MenuDispatch::Refresh(place.window);
                 ASSERT_TRUE(MenuBarItems::EditCopy()->isEnabled());
                 MenuBarItems::EditCopy()->trigger();
             }},
            {"its contextual Copy",
             [&] {
                 MenuChoice choice(QStringLiteral("&Copy"));
                 QTest::mouseClick(place.transcript->viewport(), Qt::RightButton, {}, QPoint(5, 5));
                 // A read-only field: nothing to cut or paste; Clear empties the transcript.
                 EXPECT_EQ(choice.items, QStringList({"Cu&t (off)", "&Copy", "&Paste (off)", "Clear", "-",
                                                      "Select &All"}));
             }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(place.name) + ", " + way.way);
            // A fresh text for each way, since otherwise a copy that did nothing would pass on
            // what the way before it had left there.
            QApplication::clipboard()->setText(QStringLiteral("earlier"));
            place.transcript->setFocus();
            place.transcript->selectAll();
            way.copy();
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::clipboard()->text(), whole);
        }
    }
}

TEST_F(ChatWindowTest, TheEntrysTextItemsServeItWhileTheMenuBarHoldsTheKeys)
{
    ChatW *w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("shout"));
    // The user walks from menu to menu: the bar holds the keys meanwhile.
    w->WindowMenuBar()->setFocus(Qt::MenuBarFocusReason);
    // Works out the items' state while the menu bar has the focus; the entry must still count as
    // the field they serve.
    MenuDispatch::Refresh(w);
    for (QAction *item : {MenuBarItems::TextBold(), MenuBarItems::TextItalic(), MenuBarItems::TextColorMenu()})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    // Unlike a move to the transcript, which clears the target, a move to the menu bar keeps it.
    // Otherwise the Text items would turn themselves off as soon as the user reached for them.
    EXPECT_EQ(MenuModule::FontTargetField().data(), w->MessageEntryEF);
}

} // namespace ChatTest
