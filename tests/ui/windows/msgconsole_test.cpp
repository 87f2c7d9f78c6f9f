// The message console: what it shows, browsing and dismissing the queue,
// the Option key, and the error reporter showing it.
#include "core/globalmodule.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "model/variantlistclass.h"
#include "support/waitfor.h"
#include "ui/controls/displaypieces.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/optionkey.h"
#include "ui/windows/windowslayer.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>

namespace {

// These tests fill the message queue through Prompts and the error reporter, then read and click
// the widgets of the console that opens for it. The fixture installs the windows layer and a
// preferences file over the base queue fixture, and takes its own parts down first. Its helpers
// look the console up again on every call, after a short run of the event loop, because a click on
// OK or a close may take the window away. The counter and text helpers use that window unchecked,
// so they need an open console, while the queue itself can be read with none.
class Console : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        WindowsLayer::Install();
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    }
    void TearDown() override
    {
        // Closing would go through the event loop, so a console left open is deleted outright. It
        // goes before the option reader and the console hook are cleared, while what it was opened
        // with is still in place. Both are set by static calls and would otherwise carry over into
        // the next test.
        if (MsgConsoleW *open = MsgConsoleW::OpenConsole())
            delete open;
        OptionKey::SetReader({});
        Prompts::setConsoleHook({});
        QueueFixture::TearDown();
    }
    // The console shows a new message when the event loop next runs.
    MsgConsoleW *console()
    {
        // Without this turn of the event loop the lookup would find the state before the last
        // message or click. The result is null when no console is open.
        QTest::qWait(1);
        return MsgConsoleW::OpenConsole();
    }
    QString counter() { return console()->NumMessagesST->text(); }
    QString shown() { return console()->MessageEF->toPlainText(); }
    bool nextShown() { return console()->NextB->isVisible(); }
    bool prevShown() { return console()->PrevB->isVisible(); }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

} // namespace

TEST_F(Console, NewestMessageFirstAndNextWalksToTheOldest)
{
    // All three are queued before the event loop runs, so the console first shows with the whole
    // queue: C is place 1, B place 2 and A place 3.
    for (const char *m : {"A", "B", "C"})
        Prompts::MsgBox_vl(QString::fromUtf8(m));
    ASSERT_NE(console(), nullptr);
    EXPECT_TRUE(console()->isVisible());
    EXPECT_EQ(console()->Title(), "Message Console");
    EXPECT_EQ(shown(), "C");
    EXPECT_EQ(counter(), "1 of 3 Messages");
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(prevShown());

    click(console()->NextB);
    EXPECT_EQ(shown(), "B");
    EXPECT_EQ(counter(), "2 of 3 Messages");
    EXPECT_TRUE(prevShown());
    click(console()->NextB);
    EXPECT_EQ(shown(), "A");
    EXPECT_EQ(counter(), "3 of 3 Messages");
    EXPECT_FALSE(nextShown());

    // The way back matters as much as the way there: Next must return at place 2 and Previous must
    // vanish again at place 1.
    click(console()->PrevB);
    EXPECT_EQ(shown(), "B");
    EXPECT_TRUE(nextShown());
    click(console()->PrevB);
    EXPECT_EQ(shown(), "C");
    EXPECT_FALSE(prevShown());
}

TEST_F(Console, OkOnTheOldestShowsTheNewOldest)
{
    for (const char *m : {"A", "B", "C"})
        Prompts::MsgBox_vl(QString::fromUtf8(m));
    click(console()->NextB);
    click(console()->NextB);
    // OK removes the message being shown, not the newest one. With A at place 3 of 3 gone, place 3
    // no longer exists, so the console falls back to B at 2 of 2, and after the next OK to C at 1
    // of 1.
    click(console()->OkayB);
    EXPECT_EQ(queue(), QStringList({"C", "B"}));
    EXPECT_EQ(shown(), "B");
    EXPECT_EQ(counter(), "2 of 2 Messages");
    EXPECT_FALSE(nextShown());
    EXPECT_TRUE(prevShown());
    click(console()->OkayB);
    EXPECT_EQ(shown(), "C");
    EXPECT_EQ(counter(), "1 of 1 Messages");
    EXPECT_FALSE(prevShown());
}

TEST_F(Console, OkOnTheLastMessageClosesTheConsole)
{
    Prompts::MsgBox_vl("only");
    // The guarded pointer turns null if OK destroys the window, so the check below accepts either
    // a deleted console or a hidden one and never touches a dead object.
    QPointer<MsgConsoleW> window = console();
    click(window->OkayB);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_FALSE(window && window->isVisible());
}

TEST_F(Console, HoldingOptionTurnsOkIntoOkAll)
{
    Prompts::MsgBox_vl("one");
    Prompts::MsgBox_vl("two");
    bool option = true;
    OptionKey::SetReader([&] { return option; });
    // The button's text follows the key with some delay, so the check is repeated until it
    // changes. Clicking before that could take only one message off.
    VL_TRY_COMPARE(console()->OkayB->text(), QStringLiteral("OK All"));
    QPointer<MsgConsoleW> window = console();
    // Two messages are queued, so an empty queue after one click shows that OK All cleared
    // everything, not just the message on view.
    click(window->OkayB);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_FALSE(window && window->isVisible());
}

TEST_F(Console, ErrorHeadingIsBoldAndTheBodyPlain)
{
    GlobalModule::xERROR("The File was NIL!");
    ASSERT_NE(console(), nullptr);
    const QTextDocument *doc = console()->MessageEF->document();
    EXPECT_EQ(shown(), "Error!\n\nThe File was NIL!");
    // A cursor needs a document it may change, hence the cast; it is only used for reading here.
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    // A cursor reports the format of the character before it, so position 1 reads the first letter
    // of the heading.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 12);
    // The character count includes the closing paragraph mark. Here the text has 25 characters and
    // the count is 26, so position 24 lies before the final "!" and reads the "L" of the body.
    cursor.setPosition(doc->characterCount() - 2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 12);

    // The blank line is what parts heading from body. With a single line break the whole message
    // counts as heading, so it is bold up to its end.
    Prompts::MsgBox_vl("No blank line\nhere");
    cursor = QTextCursor(console()->MessageEF->document());
    cursor.setPosition(doc->characterCount() - 2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);

    QDir().mkpath(VL_SCREENS_DIR);
    // This message is checked by nothing; it is there for the picture saved next.
    GlobalModule::xERROR("UndoStackClass.ClearStack : vl = Nil");
    console()->grab().save(QStringLiteral(VL_SCREENS_DIR "/message_console.png"));
}

TEST_F(Console, NewMessageJumpsBackToTheNewest)
{
    for (const char *m : {"1", "2", "3", "4", "5"})
        Prompts::MsgBox_vl(QString::fromUtf8(m));
    // Two steps away from the newest make sure that the jump to place 1 is seen; from place 1 the
    // test would pass without one.
    click(console()->NextB);
    click(console()->NextB);
    EXPECT_EQ(counter(), "3 of 5 Messages");
    Prompts::MsgBox_vl("6");
    EXPECT_EQ(shown(), "6");
    EXPECT_EQ(counter(), "1 of 6 Messages");
}

// "12 of 123 Messages" shows whole at the counter's place, in a smaller
// font where it must, its first figures never cut.
TEST_F(Console, CounterOfManyMessagesShowsWhole)
{
    for (int i = 0; i < 123; ++i)
        Prompts::MsgBox_vl(QString::number(i));
    // The console opens at place 1, so eleven steps lead to place 12.
    for (int i = 0; i < 11; ++i)
        click(console()->NextB);
    ASSERT_EQ(counter(), "12 of 123 Messages");
    const QLabel *label = console()->NumMessagesST;
    // The text is measured in the font the label has now, which the console may have made smaller,
    // against the room inside the label's margins.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
}

TEST_F(Console, ClosingKeepsTheQueueAndReopensAtTheStoredPlace)
{
    Prompts::MsgBox_vl("kept");
    console()->setGeometry(QRect(QPoint(100, 120), console()->size()));
    // The place is read back instead of taken as (100, 120), since the window system may put the
    // window elsewhere.
    const QPoint place = console()->geometry().topLeft();
    console()->close();
    // A deferred delete is not carried out by merely processing events, so it is sent by hand.
    // Only then is the closed console gone and the next message has to open a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(console(), nullptr);
    EXPECT_EQ(queue(), QStringList({"kept"}));
    Prompts::MsgBox_vl("newer");
    ASSERT_NE(console(), nullptr);
    EXPECT_EQ(console()->geometry().topLeft(), place);
    EXPECT_EQ(shown(), "newer");
    EXPECT_EQ(counter(), "1 of 2 Messages");
}

TEST_F(Console, HugeMessageIsShownWhole)
{
    const QString huge = QStringLiteral("Error!\n\n") + QString(1024 * 1024, QLatin1Char('x'));
    Prompts::MsgBox_vl(huge);
    // The field holds a long line in pieces, so its own plain text would contain breaks the
    // message never had. The comparison is made on the rejoined document.
    EXPECT_EQ(DisplayPieces::Joined(*console()->MessageEF->document())->toPlainText(), huge);
}

// A report in columns (a loot split) widens the console for its lines, up
// to the screen's width, past which its horizontal scroll bar shows at
// once; the next plain message shows at the designed width.
TEST_F(Console, AColumnReportWidensTheConsoleWithinTheScreen)
{
    const auto report = [](int width) {
        QString text = QStringLiteral("Loot Split\n\n") + QString(width, u'-') + u'\n';
        // Each row is made too long and then cut, so it has exactly the width asked for: at 50,
        // the 12 characters of "Item Name 0 " and 38 of the 50 x.
        for (int row = 0; row < 4; ++row)
            text += (QStringLiteral("Item Name %1 ").arg(row) + QString(width, u'x')).left(width) + u'\n';
        return text;
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int width : {50, 110}) {
        SCOPED_TRACE(width);
        Prompts::MsgBox_vl(report(width));
        MsgConsoleW *shownIn = console();
        ASSERT_TRUE(shownIn);
        QTest::qWait(1);
        QTextEdit *field = shownIn->MessageEF;
        // The report ends in a line break, which leaves an empty last block. The block before it
        // is the last row, and its font is the one the columns are shown in.
        const QFont fixed = field->document()->lastBlock().previous().charFormat().font();
        const int line = QFontMetrics(fixed).horizontalAdvance(QString(width, u'x'));
        EXPECT_GT(shownIn->width(), 502);
        EXPECT_TRUE(screen.contains(shownIn->frameGeometry()));
        // The expectation follows the screen the test runs on. A line of 880 pixels counts as
        // fitting only on a screen wider than 1020; there the field must hold it without a scroll
        // bar, otherwise the bar must show.
        const bool fits = line + 140 < screen.width();
        EXPECT_EQ(field->horizontalScrollBar()->isVisible(), !fits) << "line of " << line << " px";
        if (fits)
            EXPECT_GE(field->viewport()->width(), line);
        // OK and the counter stay at the right edge.
        EXPECT_EQ(shownIn->width() - shownIn->OkayB->geometry().right(), 502 - 481);
        if (width == 110) {
            QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
            shownIn->grab().save(QStringLiteral(VL_SCREENS_DIR "/console_loot_split_report.png"));
        }
    }
    Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
    EXPECT_EQ(console()->width(), 502);
    EXPECT_EQ(console()->MessageEF->width(), 386);
}

// A script's line or a chat line of a megabyte, with blanks and without.
TEST_F(Console, AMegabyteMessageIsShownInPiecesCopiedWholeAndTheNextShownAlone)
{
    for (const QString unit : {QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("roll for initiative ")}) {
        QString line;
        // Whole units are added until the line reaches 1,048,576 characters. Units of 26 and of 20
        // letters both end at 1,048,580.
        while (line.size() < 1024 * 1024)
            line += unit;
        const QString message = QStringLiteral("Script output\n\n") + line;
        Prompts::MsgBox_vl(message);
        QTextEdit *field = console()->MessageEF;
        int longest = 0;
        // A block's length counts its paragraph mark, which is no part of the text, hence the 1
        // taken off.
        for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next())
            longest = std::max(longest, b.length() - 1);
        EXPECT_LE(longest, DisplayPieces::kLongestPiece);
        // Copying must undo the division into pieces: the clipboard gets the message without the
        // breaks added for display.
        field->selectAll();
        field->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), message);
        // The body stays plain to its end, the heading bold.
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal);
        cursor.setPosition(1);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);

        Prompts::MsgBox_vl(QStringLiteral("and one more thing"));
        EXPECT_EQ(shown(), "and one more thing");
        // A single block shows that no piece of the megabyte before it stayed in the field.
        EXPECT_EQ(console()->MessageEF->document()->blockCount(), 1);
    }
}

TEST_F(Console, ReportBeforeThePreferencesOpenAddsNoPreferencesReport)
{
    // This undoes the preferences file opened by SetUp, so the console has to open and close
    // without one. The queue is compared after both steps, as either could add a report of its
    // own.
    XMLPreferences::Reset();
    GlobalModule::xERROR("early");
    ASSERT_NE(console(), nullptr);
    EXPECT_EQ(queue(), QStringList({"Error!\n\nearly"}));
    console()->close();
    EXPECT_EQ(queue(), QStringList({"Error!\n\nearly"}));
}

// The size prompt of a new table is modal and refuses a size with a message:
// the console becomes a window of the prompt, so its OK answers, and stands
// alone again once the prompt is answered.
TEST_F(Console, MessageDuringAModalPromptAnswersAboveItAndOutlivesIt)
{
    auto *prompt = new MultiPrompter();
    // The prompt deletes itself on closing, and a parent takes its children with it. The console
    // must therefore leave the prompt first, or it would be destroyed too.
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    auto labels = std::make_shared<VariantListClass>();
    labels->Append(QStringLiteral("Number of Rows"));
    auto values = std::make_shared<VariantListClass>();
    values->Append(QStringLiteral("5"));
    prompt->Show(labels, values, nullptr, QStringLiteral("Enter the Size of the Table"));
    ASSERT_EQ(QApplication::activeModalWidget(), prompt);

    Prompts::MsgBox_vl(QStringLiteral("A table must have atleast one row and one column."));
    ASSERT_NE(console(), nullptr);
    EXPECT_EQ(console()->OverDialog(), prompt);
    EXPECT_EQ(console()->parentWidget(), prompt);
    EXPECT_FALSE(console()->frameGeometry().intersects(prompt->frameGeometry()));
    Prompts::MsgBox_vl(QStringLiteral("Second"));
    // The click goes to the native window rather than to the button, because only that way passes
    // the check for a modal window that blocks the others. A click sent straight to the widget
    // would succeed even on a blocked console.
    QTest::mouseClick(console()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      console()->OkayB->geometry().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Prompts::ConsoleMessages(), QStringList{"A table must have atleast one row and one column."})
        << "OK took the newest message off";

    QPointer<MsgConsoleW> guard(console());
    prompt->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->parentWidget(), nullptr);
    EXPECT_TRUE(guard->isVisible());
    EXPECT_EQ(shown(), "A table must have atleast one row and one column.");
}

// A dialog opened while the console is the active window (Ctrl+O after a
// click on it) is owned by the console: a message meanwhile leaves the
// console where it is, the program answering, instead of putting the
// console under its own dialog.
TEST_F(Console, DialogOwnedByTheConsoleLeavesItWhereItIs)
{
    Prompts::MsgBox_vl(QStringLiteral("First"));
    ASSERT_NE(console(), nullptr);
    QDialog dialog(console());
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Prompts::MsgBox_vl(QStringLiteral("Second"));
    // The console's timer gets a full turn while the dialog is up, so a move under the dialog made
    // from that timer would be seen too.
    ASSERT_NO_FATAL_FAILURE(WindowsTest::RunThroughATurnOf(console()->InterfaceTimer));
    EXPECT_EQ(console()->parentWidget(), nullptr);
    EXPECT_EQ(dialog.parentWidget(), console());
    EXPECT_EQ(Prompts::ConsoleMessages().size(), 2);
    dialog.close();
}
