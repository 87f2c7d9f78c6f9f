// Copying on a desktop, as another program then reads the X clipboard: the
// chat transcripts copy what the user selected by Ctrl+C, Edit > Copy and
// their own contextual Copy, whose menu offers no Cut or Paste on the
// read-only text; text leaves every field with line feeds for line ends,
// through the clipboard or the selection, whatever the field holds.
#include "desktopmouse.h"
#include "desktopnotes.h"

#include "support/waitfor.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatconsolew.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

// Helpers for the copy tests. They keep no state of their own: one reads the primary selection
// through a separate process, one turns a word into a point to click, and two read and answer a
// contextual menu while the test's own code waits inside it.
class CopyOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    static QString selectionAsOthersSeeIt()
    {
        // Starting at -1 makes a run that sets no exit code count as failed. Failure gives a null
        // string, which compares equal to an empty one, so compare the result only with text that
        // isn't empty.
        int code = -1;
        const QByteArray text = Desktop::RunWhileAnswering(
            QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")},
            &code);
        return code == 0 ? QString::fromUtf8(text) : QString();
    }
    // The middle of the word's place in the field.
    static QPoint wordAt(QTextEdit *field, const QString &word)
    {
        // The first occurrence is taken, so the word should stand once in the field and must be
        // there: a -1 would still give a plausible position near the start. In the transcript
        // below, "goblins" starts at 40 and has 7 letters, so the cursor goes to 40 + 3 = 43.
        const int at = int(field->toPlainText().indexOf(word));
        QTextCursor cursor(field->document());
        cursor.setPosition(at + int(word.size()) / 2);
        // cursorRect() answers in viewport coordinates, while the clicks are aimed at the field
        // itself. Nothing is scrolled, so the word has to be in view already.
        return field->viewport()->mapTo(field, field->cursorRect(cursor).center());
    }
    // One entry per action, in menu order: "-" for a separator, otherwise the text with its "&"
    // mnemonic kept, and " (off)" added when disabled.
    static QStringList popupItems(const QMenu *menu)
    {
        QStringList out;
        for (QAction *item : menu->actions())
            out << (item->isSeparator() ? QStringLiteral("-") : item->text())
                       + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return out;
    }
    // A contextual menu runs its own event loop until it is answered: once
    // it shows, its items are read and the key is typed to it.
    static void answerNextPopup(QStringList &shown, const std::function<void(QMenu *)> &shownAt, const char *key)
    {
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &shown, shownAt, key] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the callback, so that a further tick can't answer the same menu
            // twice. The timer is in the middle of its own signal here, hence deleteLater().
            poll->stop();
            poll->deleteLater();
            shown = popupItems(menu);
            if (shownAt)
                shownAt(menu);
            // Detached, so this handler returns to the menu's loop, which has to be running to
            // receive the key.
            QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
        });
        poll->start(50);
    }
};

TEST_F(CopyOnDesktop, TheTranscriptsSelectionReachesTheClipboardByKeyMenuAndItsOwnMenu)
{
    ASSERT_TRUE(runMenuItem("ConnectOpenVLChat"));
    ChatW *chat = ChatW::IfOpen();
    ASSERT_TRUE(chat);
    VL_TRY_VERIFY(ConnectionW::IfOpen() != nullptr);
    ConnectionW::IfOpen()->close();
    ASSERT_TRUE(runMenuItem("ConnectOpenChatConsole"));
    ChatConsoleW *console = ChatConsoleW::IfOpen();
    ASSERT_TRUE(console);
    // Each word stands exactly once in the transcript, one to a line, as wordAt() needs.
    const QStringList words{"initiative", "goblins", "torches", "dragon"};
    const struct {
        const char *name;
        QWidget *window;
        ChatTextField *transcript;
    } places[] = {{"chat", chat, chat->MessagesEF}, {"console", console, console->MessagesEF}};
    for (const auto &place : places) {
        place.transcript->setPlainText(QStringLiteral("[Annie] roll for initiative\n[Bobby] the goblins wait\n"
                                                      "[Annie] light the torches\n[Bobby] a dragon wakes"));
        place.window->raise();
        place.window->activateWindow();
        ASSERT_TRUE(Desktop::WaitMapped(place.window) && Desktop::WaitActive(place.window)) << place.name;
        const struct {
            const char *way;
            std::function<void(const QString &word)> copy;
        } ways[] = {
            {"Ctrl+C", [](const QString &) { Desktop::TypeKeys({"ctrl+c"}); }},
            {"Edit > Copy",
             [](const QString &) {
                 // The menu takes its letter once it shows.
                 ASSERT_TRUE(Desktop::TypeKeys({"alt+e"}));
                 VL_TRY_VERIFY(QApplication::activePopupWidget() != nullptr);
                 ASSERT_TRUE(Desktop::TypeKeys({"c"}));
                 // The popup must be gone before the next double click, which it would otherwise
                 // take.
                 VL_TRY_VERIFY(QApplication::activePopupWidget() == nullptr);
             }},
            {"its contextual Copy",
             [&](const QString &word) {
                 QStringList shown;
                 answerNextPopup(
                     shown,
                     [&](QMenu *menu) {
                         // One picture per window, for example desktop_chat_transcript_menu, taken
                         // at the first word only.
                         if (word == words.first())
                             Desktop::SaveScreen({place.window, menu},
                                                 QStringLiteral("desktop_%1_transcript_menu").arg(place.name));
                     },
                     "c");
                 // Button 3 is the right button. The click lands inside the word already selected,
                 // and Copy needs that selection to be enabled.
                 ASSERT_TRUE(Desktop::ClickAt(place.transcript, wordAt(place.transcript, word), 3));
                 (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, vl::test::kWaitMs);
                 // Nothing to cut from or paste into read-only text.
                 EXPECT_EQ(shown, QStringList({"Cu&t (off)", "&Copy", "&Paste (off)", "Clear", "-", "Select &All"}));
             }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(place.name) + ", " + way.way);
            for (const QString &word : words) {
                Desktop::SetClipboardFromOutside(QStringLiteral("earlier"));
                // A double click selects the word.
                ASSERT_TRUE(Desktop::ClickAt(place.transcript, wordAt(place.transcript, word), 1, 2));
                // The selection must have arrived before any copy is tried, or there would be
                // nothing to copy.
                VL_TRY_COMPARE(place.transcript->textCursor().selectedText(), word);
                // An ASSERT inside the lambda returns only from the lambda; this check carries its
                // failure out to the test.
                ASSERT_NO_FATAL_FAILURE(way.copy(word));
                VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(), word);
            }
        }
    }
}

TEST_F(CopyOnDesktop, LinesLeaveEveryFieldWithLineFeeds)
{
    // The note text, three lines typed.
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    Notes_Container &pane = *note->myContainer;
    ASSERT_TRUE(Desktop::ClickAt(pane.NoteEF, QPoint(12, 8)));
    ASSERT_TRUE(Desktop::TypeText("Dim x") && Desktop::TypeKeys({"Return"}) && Desktop::TypeText("xyz")
                && Desktop::TypeKeys({"Return"}) && Desktop::TypeText("Print x"));
    ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+c"}));
    VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(), "Dim x\nxyz\nPrint x");
    // Selecting fills the primary selection and Ctrl+C the clipboard, so the same text is checked
    // along two separate paths.
    VL_TRY_COMPARE(selectionAsOthersSeeIt(), "Dim x\nxyz\nPrint x");

    // The roller's roll field holding line ends the program put there.
    ASSERT_TRUE(runMenuItem("DiceDiceRoller"));
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    ASSERT_TRUE(Desktop::WaitMapped(roller));
    roller->raise();
    roller->activateWindow();
    ASSERT_TRUE(Desktop::WaitActive(roller));
    for (const char *end : {"\r", "\r\n", "\n"}) {
        // In hex the line ends stay readable in a failure message: "\r\n" shows as 0d0a.
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        roller->RollCB->setEditText(QStringLiteral("1d6") + QString::fromLatin1(end) + QStringLiteral("2d8"));
        ASSERT_TRUE(Desktop::ClickAt(roller->RollCB, QPoint(10, roller->RollCB->height() / 2)));
        // Every round expects the same text, so without this reset the previous round's copy would
        // satisfy the comparison.
        Desktop::SetClipboardFromOutside(QStringLiteral("earlier"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+c"}));
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(), "1d6\n2d8");
        VL_TRY_COMPARE(selectionAsOthersSeeIt(), "1d6\n2d8");
        // The copy just made left the very text the cut should give, so the clipboard is reset
        // again. The cut empties the field, and the next round fills it anew.
        Desktop::SetClipboardFromOutside(QStringLiteral("earlier"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+x"}));
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(), "1d6\n2d8");
    }
}

} // namespace
