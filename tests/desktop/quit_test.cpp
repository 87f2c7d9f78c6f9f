// File > Quit as the user chooses it on a desktop, with the menus walked
// through the X server: with two changed notes open, the save questions
// come while every window is still open, and Cancel typed on the display at
// the second question, after Don't Save at the first, leaves them all open,
// every time.
#include "desktopmouse.h"
#include "desktopnotes.h"
#include "desktopquestions.h"

#include "support/waitfor.h"
#include "roller/dicerollerw.h"
#include "ui/chat/chatconsolew.h"
#include "ui/shell/menubar.h"

#include <QApplication>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kQuitTries = 10;

class QuitOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    static QMenu *fileMenu() { return Menu1::instance()->Menu(QStringLiteral("FileMenu")); }

    // The note window that File > New Note opened, not one of those before.
    static NoteW *newNote(const QList<QPointer<QWidget>> &before)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<NoteW *>(w); note && note->isVisible() && !before.contains(note))
                return note;
        return nullptr;
    }

    static QStringList openTitles(const QList<QPointer<QWidget>> &windows)
    {
        QStringList titles;
        for (const QPointer<QWidget> &w : windows)
            if (w && w->isVisible())
                titles << w->windowTitle();
        return titles;
    }

    // What the display showed when each save question came.
    struct Question {
        QString text;
        QStringList openThen;
    };

    // File opened with a click on its title in the window's bar, then Quit
    // clicked. The questions are modal: they are watched from within their
    // own event loops, and each is answered with the next keys typed on the
    // display once it holds the keys.
    static QList<Question> quitAnswering(ModifiedDotWindowClass *window, QStringList keys,
                                         const QList<QPointer<QWidget>> &windows)
    {
        QList<Question> seen;
        QMenuBar *bar = window->WindowMenuBar();
        if (!bar || !Desktop::ClickAt(bar, Desktop::TitleOf(bar, 0))
            || !QTest::qWaitFor([] { return fileMenu()->isVisible(); }, vl::test::kWaitMs))
            return seen;
        QAction *quit = Menu1::instance()->Item(QStringLiteral("FileQuit"));
        Desktop::QuestionKeys answers(
            std::move(keys), [&](QMessageBox *box) { seen.append({box->text(), openTitles(windows)}); });
        Desktop::ClickAt(fileMenu(), fileMenu()->actionGeometry(quit).center());
        (void)QTest::qWaitFor([&] { return answers.done(); }, vl::test::kWaitMs);
        return seen;
    }
};

TEST_F(QuitOnDesktop, QuitThenCancelAtALaterSaveQuestionLeavesEveryWindowOpenEveryTime)
{
    QList<QPointer<QWidget>> windows;
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller && Desktop::WaitMapped(roller));
    windows << roller;
    ASSERT_TRUE(runMenuItem("ConnectOpenChatConsole"));
    auto *console = shown<ChatConsoleW>();
    ASSERT_TRUE(console && Desktop::WaitMapped(console));
    windows << console;
    // Twice File > New Note, a note added, "x" typed into its text.
    NoteW *note = nullptr;
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(runMenuItem("FileNewNote"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (note = newNote(windows)) != nullptr; }, vl::test::kWaitMs));
        ASSERT_TRUE(Desktop::WaitMapped(note) && Desktop::WaitActive(note));
        windows << note;
        Notes_Container &pane = *note->myContainer;
        pane.AddNoteToList(false, false);
        if (QLineEdit *cell = pane.NoteListLB->ActiveCell())
            QTest::keyClick(cell, Qt::Key_Return);
        ASSERT_TRUE(Desktop::ClickAt(pane.NoteEF, QPoint(20, 10)));
        ASSERT_TRUE(Desktop::TypeKeys({"x"}));
        VL_TRY_VERIFY(note->Modified());
    }
    const QStringList all = openTitles(windows);
    ASSERT_EQ(all.size(), 4);
    const QString question = QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?");

    for (int i = 0; i < kQuitTries; ++i) {
        SCOPED_TRACE(i);
        note->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(note));
        // Inside the program's event loop, where a quit ends it: Don't Save
        // (its access key) at the first question, Cancel (Escape) at the second.
        QList<Question> seen;
        QTimer::singleShot(0, qApp, [&] {
            seen = quitAnswering(note, {QStringLiteral("alt+d"), QStringLiteral("Escape")}, windows);
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        ASSERT_EQ(seen.size(), 2);
        for (const Question &asked : seen) {
            EXPECT_EQ(asked.text, question);
            EXPECT_EQ(asked.openThen, all) << "every window is open while the questions are asked";
        }
        EXPECT_EQ(openTitles(windows), all) << "Cancel leaves every window open";
        for (const QPointer<QWidget> &w : windows)
            EXPECT_TRUE(w && Desktop::WaitMapped(w)) << (w ? w->windowTitle().toStdString() : "(deleted)");
        for (const QPointer<QWidget> &w : windows)
            if (auto *changed = qobject_cast<NoteW *>(w.data()))
                EXPECT_TRUE(changed->Modified());
        if (i == 0)
            Desktop::SaveScreen({roller, console, windows.at(2), note}, QStringLiteral("desktop_quit_cancelled"));
    }
}

} // namespace
