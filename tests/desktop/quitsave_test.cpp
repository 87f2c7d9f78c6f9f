// File > Quit by its keys on a desktop, with the table editor of a dice
// set's Variables changed and a custom button made in the roller meanwhile
// (the set's file written with it): the editor first asks, over itself and
// naming the file, whether to take the file's table. Escape there stops
// the quit with nothing chosen; No, then Escape at the save question, stops
// it too and leaves nothing chosen: each next Ctrl+Q asks about the file
// again. Yes there keeps the button; No, then Return at the save question,
// saves what the editor shows, as the user chose; the quit then goes on to
// the next window's question, every time.
#include "desktopmouse.h"
#include "desktopnotes.h"
#include "desktopquestions.h"

#include "../net/netfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "roller/dicerollerw.h"
#include "tables/tableclass.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/tableeditorw.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kQuitSaveTries = 4;

class QuitSaveOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    static QByteArray fileOf(const DiceSetPtr &set)
    {
        QFile file(set->location->AbsolutePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The questions the keys answered, each key typed on the display once
    // the question (or, for Ctrl+Q, the window in front) holds them; a key
    // typed before the window manager gave the keys is typed again.
    // over: the window each question stood over, as the window system sees it.
    static QStringList answerWithKeys(QStringList keys, QWidget *front, QList<const QWindow *> *over = nullptr)
    {
        QStringList seen;
        Desktop::QuestionKeys answers(std::move(keys), [&](QMessageBox *box) {
            seen << box->text();
            if (over) {
                *over << (box->windowHandle() ? box->windowHandle()->transientParent() : nullptr);
            }
        }, front);
        (void)QTest::qWaitFor([&] { return answers.done(); }, vl::test::kWaitMs);
        // Questions that come after the last key are seen too, and left.
        for (int late = 0; late < 10; ++late) {
            (void)QTest::qWaitFor([&] { return QApplication::activeModalWidget() != nullptr; }, 500);
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                break;
            seen << box->text();
            box->reject();
        }
        return seen;
    }
};

TEST_F(QuitSaveOnDesktop, AQuitGivenUpLeavesTheChangedFileToAskAboutAgainAndOnlyTheUsersChoiceIsWritten)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    ASSERT_TRUE(Desktop::ClickAt(note->myContainer->NoteEF, QPoint(20, 10)));
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("x")}));
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    const QString reset =
        QStringLiteral("The file for this table has changed.  Reset this table to its file's information?");
    const QString saveSet = QStringLiteral("Do you want to save changes to Default Set.xml before closing?");
    const QString saveNote = QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before closing?");
    for (int i = 0; i < kQuitSaveTries; ++i) {
        SCOPED_TRACE(i);
        const bool keepTheButton = i % 2 == 0;
        roller->EditDiceSetTable(QStringLiteral("Edit Variables..."));
        QPointer<TableEditorW> editor;
        ASSERT_TRUE(WaitFor([&] { return (editor = shown<TableEditorW>()); }));
        ASSERT_TRUE(Desktop::WaitMapped(editor) && Desktop::WaitActive(editor));
        // A click on the first row, Tab to the field beside the grid, a value typed.
        const QModelIndex cell = editor->TableLB->model()->index(2, 0);
        ASSERT_TRUE(Desktop::ClickAt(editor->TableLB->viewport(), editor->TableLB->visualRect(cell).center()));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Tab")}));
        VL_TRY_VERIFY(editor->TextEF->hasFocus());
        const QString value = QStringLiteral("3%1").arg(i);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(Desktop::TypeText(value));
        VL_TRY_COMPARE(editor->CellValue(2, 0).toString(), value);
        // A custom button made in the roller, which the user went to: the
        // set's file is written with it.
        roller->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(roller));
        const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
        ASSERT_TRUE(set);
        const QString roll = QStringLiteral("5d5+%1").arg(50 + i);
        set->Table_Buttons()->SetValueForKey_ByKeyPos(0, Variant(roll), QStringLiteral("Dice Roll"));
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
        ASSERT_TRUE(fileOf(set).contains(roll.toLatin1()));

        // Inside the program's event loop, where a quit ends it.
        QStringList seen;
        QList<const QWindow *> over;
        const QStringList keys = keepTheButton
            ? QStringList{QStringLiteral("ctrl+q"), QStringLiteral("Escape"),     QStringLiteral("ctrl+q"),
                          QStringLiteral("Tab space"), QStringLiteral("Escape"), QStringLiteral("ctrl+q"),
                          QStringLiteral("Return"),    QStringLiteral("Escape")}
            : QStringList{QStringLiteral("ctrl+q"),    QStringLiteral("Escape"), QStringLiteral("ctrl+q"),
                          QStringLiteral("Tab space"), QStringLiteral("Return"), QStringLiteral("Escape")};
        QTimer::singleShot(0, qApp, [&] {
            seen = answerWithKeys(keys, roller, &over);
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        EXPECT_EQ(seen, keepTheButton ? QStringList({reset, reset, saveSet, reset, saveNote})
                                      : QStringList({reset, reset, saveSet, saveNote}))
            << "asked about the file at every quit until chosen, then the quit went on to the note";
        for (int q = 0; q < over.size(); ++q)
            if (seen.value(q) == reset)
                EXPECT_TRUE(editor && over[q] == editor->windowHandle()) << "the question stands over the editor";
        const QByteArray written = fileOf(Cache_DiceSets::DiceSets_CurDiceSet());
        EXPECT_EQ(written.contains(roll.toLatin1()), keepTheButton) << "the button stays unless the user chose";
        EXPECT_EQ(written.contains(">" + value.toLatin1() + "<"), !keepTheButton);
        EXPECT_TRUE(note->isVisible() && note->Modified()) << "Escape at the note kept it open";
        if (editor) {
            editor->setModified(false); // nothing to ask at this close
            editor->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
