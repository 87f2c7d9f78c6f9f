// File > Quit by its keys on a desktop, with the table editor of a dice
// set's Variables changed and the set's file written meanwhile (a custom
// button made in the roller): the editor first asks whether to take the
// file's table, and Escape (No) there leads to its save question; Escape at
// that question leaves the keys to the user, the next Ctrl+Q asks only
// that again, and Return there saves what the editor shows and goes on to
// the next window's question, every time.
#include "desktopmouse.h"
#include "desktopnotes.h"
#include "desktopquestions.h"

#include "../net/netfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "roller/dicerollerw.h"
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
    static QStringList answerWithKeys(QStringList keys, QWidget *front)
    {
        QStringList seen;
        Desktop::QuestionKeys answers(std::move(keys), [&](QMessageBox *box) { seen << box->text(); }, front);
        (void)QTest::qWaitFor([&] { return answers.done(); }, vl::test::kWaitMs);
        // A question that comes after the last key is seen too.
        (void)QTest::qWaitFor([&] { return QApplication::activeModalWidget() != nullptr; }, 500);
        if (auto *late = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen << late->text();
            late->reject();
        }
        return seen;
    }
};

TEST_F(QuitSaveOnDesktop, ASaveAtTheQuitsSecondAskingKeepsTheEditorsTextAndTheQuitGoesOnEveryTime)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    ASSERT_TRUE(Desktop::ClickAt(note->myContainer->NoteEF, QPoint(20, 10)));
    ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("x")}));
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    ASSERT_TRUE(set);
    const QStringList questions{QStringLiteral("The file for this table has changed.  Reset this table to its file's "
                                               "information?"),
                                QStringLiteral("Do you want to save changes to Default Set.xml before closing?"),
                                QStringLiteral("Do you want to save changes to Default Set.xml before closing?"),
                                QStringLiteral("Do you want to save changes to Note Editor: Untitled.xml before "
                                               "closing?")};
    for (int i = 0; i < kQuitSaveTries; ++i) {
        SCOPED_TRACE(i);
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
        // The set's file written from the roller, which the user went to.
        roller->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(roller));
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());

        // Inside the program's event loop, where a quit ends it.
        QStringList seen;
        QTimer::singleShot(0, qApp, [&] {
            seen = answerWithKeys({QStringLiteral("ctrl+q"), QStringLiteral("Escape"), QStringLiteral("Escape"),
                                   QStringLiteral("ctrl+q"),
                                   QStringLiteral("Return"), QStringLiteral("Escape")},
                                  roller);
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        EXPECT_EQ(seen, questions) << "asked again, then the quit went on to the note";
        EXPECT_TRUE(fileOf(Cache_DiceSets::DiceSets_CurDiceSet()).contains(">" + value.toLatin1() + "<"))
            << "the save kept what the editor showed";
        EXPECT_TRUE(note->isVisible() && note->Modified()) << "Escape at the note kept it open";
        if (editor)
            editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
