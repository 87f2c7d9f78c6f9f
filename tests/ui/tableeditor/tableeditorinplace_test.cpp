// A cell edited in place: the caret keys act in the field over the cell,
// not on the grid under it, the field beside the grid shows the text being
// typed, long or short, Escape ends the edit keeping it, and Cancel at the
// save question of a quit or a close lets it go on.
#include "tableeditorlongcellfixture.h"

#include "ui/shell/menubardispatch.h"
#include "ui/windows/qtpromptbackend.h"
#include "ui/windows/quitwindows.h"

#include <QLineEdit>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

using namespace TableEditorTest;

class EditorInPlace : public EditorLongCell
{
protected:
    struct Typed {
        const char *name;
        QString text;   // the cell's
        QString pasted; // at its start, before "ab" is typed there
    };
    // A new editor (in file) on a cell holding c.text, opened in place, with
    // c.pasted pasted at its start (unless empty) and "ab" typed there.
    void typeAtStart(TableEditorW *&editor, const Typed &c, const QString &file)
    {
        ASSERT_NO_FATAL_FAILURE(keysAtStart(editor, c, file));
        ASSERT_TRUE(sameText(stored(editor, 0, 0), c.pasted + QStringLiteral("ab") + c.text));
    }
    // The same keys, the cell not read after them: over megabytes they are
    // gathered until a key of another kind comes.
    void keysAtStart(TableEditorW *&editor, const Typed &c, const QString &file)
    {
        editor = editorInFront(c.text, file);
        ASSERT_TRUE(editor);
        doubleClick(editor, 2, 0);
        ASSERT_TRUE(editor->TableLB->ActiveEditor());
        keyIntoFocus(Qt::Key_Home, Qt::ControlModifier);
        pasteAndType(c.pasted, QStringLiteral("ab"));
    }
};

// The program's own questions, each answered with Escape once it has the
// keys, as the user answers them; their texts are kept. The test's back end
// answers again after.
class EscapeAtQuestions
{
public:
    explicit EscapeAtQuestions(std::shared_ptr<PromptBackend> after) : mAfter(std::move(after))
    {
        QtPromptBackend::Install();
        mWatch.setInterval(10);
        QObject::connect(&mWatch, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            asked << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        mWatch.start();
    }
    ~EscapeAtQuestions() { Prompts::setBackend(mAfter); }
    QStringList asked;

private:
    std::shared_ptr<PromptBackend> mAfter;
    QTimer mWatch;
};

TEST_F(EditorInPlace, CaretKeysMoveInTheFieldOverTheCellAndLeaveTheGridWhereItIs)
{
    struct Case {
        const char *name;
        int column; // 0: an Integer column, 1: a String one
        Qt::Key from; // the caret put at the start (Home) or the end (End) first
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString stored; // after the key and "5" typed
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const std::vector<Case> cases{
        {"Ctrl+Home", 1, Qt::Key_End, Qt::Key_Home, ctrl, "5one two three"},
        {"Ctrl+End", 1, Qt::Key_Home, Qt::Key_End, ctrl, "one two three5"},
        {"Ctrl+Shift+Home", 1, Qt::Key_End, Qt::Key_Home, ctrlShift, "5"},
        {"Ctrl+Shift+End", 1, Qt::Key_Home, Qt::Key_End, ctrlShift, "5"},
        {"Ctrl+Left", 1, Qt::Key_End, Qt::Key_Left, ctrl, "one two 5three"},
        {"Ctrl+Right", 1, Qt::Key_Home, Qt::Key_Right, ctrl, "one 5two three"},
        {"Ctrl+Home in a number", 0, Qt::Key_End, Qt::Key_Home, ctrl, "51234"},
        {"Ctrl+End in a number", 0, Qt::Key_Home, Qt::Key_End, ctrl, "12345"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = table(4, "is");
        t->thisTable.set(1, 0, Variant(qint32(1234)));
        t->thisTable.set(1, 1, Variant(QStringLiteral("one two three")));
        TableEditorW *editor = editorOn(t);
        activate(editor);
        doubleClick(editor, 3, c.column);
        QLineEdit *line = editor->TableLB->ActiveCell();
        ASSERT_TRUE(line);
        keyIntoFocus(c.from);
        keyIntoFocus(c.key, c.modifiers);
        typeIntoFocus(QStringLiteral("5"));
        EXPECT_EQ(editor->TableLB->ActiveCell(), line); // still editing the same cell
        EXPECT_EQ(editor->TableLB->ListIndex(), 3);
        EXPECT_EQ(TableEditorW::DisplayText(editor->myTable_Editing->thisTable.at(1, c.column)), c.stored);
        delete editor;
    }
}

TEST_F(EditorInPlace, TheFieldBesideTheGridFollowsTheTextTypedInPlace)
{
    const std::vector<Typed> cases{
        {"short", QStringLiteral("short"), QString()},
        {"long", longText.left(200000), QString()},
        {"typed long", shortLinesUpTo(32000), QString()},
        {"pasted long", QStringLiteral("short"), QString(40000, u'p')},
    };
    int file = 0;
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = nullptr;
        ASSERT_NO_FATAL_FAILURE(typeAtStart(editor, c, QStringLiteral("Follow%1.xml").arg(++file)));
        ASSERT_TRUE(editor->TableLB->ActiveEditor()); // still in place
        const QString beside = longFieldShown(editor) ? editor->LongEF->text() : editor->TextEF->toPlainText();
        EXPECT_TRUE(sameText(beside, c.pasted + QStringLiteral("ab") + c.text));
        editor->setModified(false);
        delete editor;
    }
}

// Each key typed in place reaches the field beside the grid as the text
// would load there whole, and that field stays where the user scrolled it.
TEST_F(EditorInPlace, TheFieldBesideTheGridShowsEachKeyTypedInPlaceWhereItIsScrolled)
{
    // Short enough for the line editor over the cell.
    QString lines;
    for (int i = 0; i < 35; ++i)
        lines += QStringLiteral("line %1 of a cell of lines\n").arg(i);
    struct Case {
        const char *name;
        QString text;
        QString keys;
        int backspaces; // after the keys
        bool scrolled;  // the field beside the grid scrolled to its end first
    };
    const std::vector<Case> cases{
        {"lines, scrolled", lines, QStringLiteral("xyz"), 0, true},
        {"lines, backspaces", lines, QStringLiteral("xyz"), 2, false},
        {"returns", QStringLiteral("one\r\ntwo\rthree\u2028four"), QStringLiteral("ab"), 1, false},
        {"one line", QString(900, u'w'), QStringLiteral("abc"), 0, true},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = editorInFront(c.text, QStringLiteral("Beside%1.xml").arg(++file));
        ASSERT_TRUE(editor);
        // As read: a file's line ends are line feeds.
        const QString before = stored(editor, 0, 0);
        doubleClick(editor, 2, 0);
        ASSERT_TRUE(editor->TableLB->ActiveCell());
        QScrollBar *bar = editor->TextEF->verticalScrollBar();
        if (c.scrolled) {
            QApplication::processEvents(); // laid out whole
            ASSERT_GT(bar->maximum(), 0);
            bar->setValue(bar->maximum() - 5);
        }
        const int scrolledTo = bar->value();
        keyIntoFocus(Qt::Key_End, Qt::ControlModifier);
        typeIntoFocus(c.keys);
        for (int i = 0; i < c.backspaces; ++i)
            keyIntoFocus(Qt::Key_Backspace);
        const QString expected = before + c.keys.first(c.keys.size() - c.backspaces);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
        QTextEdit loaded;
        loaded.setPlainText(expected);
        EXPECT_TRUE(sameText(editor->TextEF->toPlainText(), loaded.toPlainText()));
        // Near its end still, not back at the top (its height may be
        // measured again as the lines come into view).
        if (c.scrolled)
            EXPECT_GT(bar->value(), scrolledTo / 2) << bar->maximum();
        // Nothing typed in place is undone in the field beside the grid.
        EXPECT_FALSE(editor->TextEF->document()->isUndoAvailable());
        editor->setModified(false);
        delete editor;
    }
}

// A cell of thousands of characters is edited in place in the field for
// long cells, which lays out only what shows: its keys, the text an input
// method composes (there and beside the grid), its undo and its redo.
TEST_F(EditorInPlace, ACellOfThousandsOfCharactersIsEditedInPlaceInTheFieldForLongCellsWithAnInputMethod)
{
    QString lines;
    while (lines.size() < 10000)
        lines += QString(99, u'x') + u'\n';
    const QString composed = QStringLiteral("\u00E9") + QString::fromUcs4(U"\U0001F600", 1);
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        // Beside the grid the field for long cells takes such a cell when it
        // holds more than its limit.
        const QString text = inPlace ? lines : lines.repeated(4);
        TableEditorW *editor = nullptr;
        CellTextField *field = openOnCell(editor, text, QStringLiteral("Composed%1.xml").arg(inPlace), inPlace);
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->isVisible());
        if (inPlace)
            EXPECT_FALSE(editor->TableLB->ActiveCell()); // not the line editor
        keyIntoFocus(Qt::Key_End, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("ab"));
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(composed);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        typeIntoFocus(QStringLiteral("c"));
        const QString typed = text + QStringLiteral("ab") + composed + QStringLiteral("c");
        EXPECT_TRUE(sameText(stored(editor, 0, 0), typed));
        EXPECT_TRUE(sameText(field->text(), typed));
        // Back to the cell's text as it was, and the keys again.
        for (int i = 0; i < 10 && stored(editor, 0, 0) != text; ++i)
            keyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text));
        for (int i = 0; i < 10 && stored(editor, 0, 0) != typed; ++i)
            keyIntoFocus(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(sameText(stored(editor, 0, 0), typed));
        editor->setModified(false);
        delete editor;
    }
}

TEST_F(EditorInPlace, ACellOfMegabytesEditedInPlaceIsShownBesideTheGridOnceTheEditEnds)
{
    // Its text is not copied into the field beside the grid as well: the
    // field says so until the edit ends, and shows the whole text then.
    const std::vector<Typed> cases{
        {"typed into", longText + longText, QString()},
        {"made so by a paste", QStringLiteral("short"), longText},
    };
    int file = 0;
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.name);
        TableEditorW *editor = nullptr;
        ASSERT_NO_FATAL_FAILURE(typeAtStart(editor, c, QStringLiteral("Megabytes%1.xml").arg(++file)));
        EXPECT_FALSE(longFieldShown(editor));
        EXPECT_TRUE(editor->TextEF->toPlainText().contains(QStringLiteral("edited in place")));
        keyIntoFocus(Qt::Key_Return);
        ASSERT_FALSE(editor->TableLB->ActiveEditor());
        ASSERT_TRUE(longFieldShown(editor));
        EXPECT_TRUE(sameText(editor->LongEF->text(), c.pasted + QStringLiteral("ab") + c.text));
        editor->setModified(false);
        delete editor;
    }
}

// Escape ends an edit in place as Return does, whatever the cell's length:
// the text typed stays in the cell, is shown beside the grid, is saved and
// is one step to undo.
TEST_F(EditorInPlace, EscapeEndsTheEditInPlaceOfACellOfAnyLengthAndKeepsItsText)
{
    const std::vector<Typed> cases{
        {"short", QStringLiteral("short"), QString()},
        {"a line of thousands", QString(6000, u'k'), QString()},
        {"a line of ten megabytes", QString(10 << 20, u'm'), QString()},
        {"made a line of ten megabytes by a paste", QStringLiteral("short"), QString(10 << 20, u'p')},
    };
    int file = 0;
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Escape%1.xml").arg(++file);
        TableEditorW *editor = nullptr;
        ASSERT_NO_FATAL_FAILURE(keysAtStart(editor, c, name));
        keyIntoFocus(Qt::Key_Escape);
        EXPECT_FALSE(editor->TableLB->ActiveEditor());
        EXPECT_TRUE(editor->TableLB->hasFocus());
        const QString typed = c.pasted + QStringLiteral("ab") + c.text;
        EXPECT_TRUE(sameText(stored(editor, 0, 0), typed));
        const QString beside = longFieldShown(editor) ? editor->LongEF->text() : editor->TextEF->toPlainText();
        EXPECT_TRUE(sameText(beside, typed));
        ASSERT_TRUE(editor->WriteFile());
        VL_TRY_VERIFY(!editor->Busy());
        ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("EditUndo"), editor)); // the whole edit, as after Return
        EXPECT_TRUE(sameText(stored(editor, 0, 0), c.text));
        editor->setModified(false);
        delete editor;
        ASSERT_NO_FATAL_FAILURE(expectReadBack(name, 0, 0, typed));
    }
}

// Control with the arrows moves the caret by words in the field for long
// cells, as in the other fields, not to the ends of the line.
TEST_F(EditorInPlace, ControlArrowsMoveByWordsInTheFieldForLongCellsBesideTheGridAndInPlace)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside the grid");
        TableEditorW *editor = editorInFront(longText, QStringLiteral("Words.xml"));
        ASSERT_TRUE(editor);
        ASSERT_TRUE(openLongCell(editor, inPlace));
        keyIntoFocus(Qt::Key_Home, Qt::ControlModifier);
        keyIntoFocus(Qt::Key_Right, Qt::ControlModifier);
        keyIntoFocus(Qt::Key_Right, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("X"));
        const QString typed = stored(editor, 0, 0);
        EXPECT_TRUE(typed.startsWith(QStringLiteral("The startX "))) << typed.left(30).toStdString();
        keyIntoFocus(Qt::Key_Left, Qt::ControlModifier);
        typeIntoFocus(QStringLiteral("Y"));
        EXPECT_TRUE(stored(editor, 0, 0).startsWith(QStringLiteral("The YstartX ")))
            << stored(editor, 0, 0).left(30).toStdString();
        editor->setModified(false);
        delete editor;
    }
}

// A quit or a close asked while a cell is edited in place, its save
// question answered Cancel: the window is as it was, the editor over the
// cell open with the caret where it was, and the next key lands there.
TEST_F(EditorInPlace, CancelAtTheSaveQuestionOfAQuitOrACloseLeavesTheKeysInTheCellWhereTheyWere)
{
    struct Way {
        const char *name;
        std::function<void(TableEditorW *)> close;
    };
    const std::vector<Way> ways{
        {"File > Quit", [](TableEditorW *) { EXPECT_FALSE(QuitWindows::CloseAll()); }},
        {"File > Close", [](TableEditorW *e) { MenuDispatch::Run(QStringLiteral("FileClose"), e); }},
        {"the close box", [](TableEditorW *e) { EXPECT_FALSE(e->close()); }},
    };
    const std::vector<Typed> cells{
        {"short", QStringLiteral("short"), QString()},
        {"a line of thousands", QString(6000, u'k'), QString()},
    };
    int file = 0;
    for (const Typed &c : cells) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            const QString name = QStringLiteral("CancelClose%1.xml").arg(++file);
            TableEditorW *editor = nullptr;
            ASSERT_NO_FATAL_FAILURE(keysAtStart(editor, c, name));
            keyIntoFocus(Qt::Key_Left); // the caret between the keys typed
            {
                EscapeAtQuestions questions(prompts);
                way.close(editor);
                EXPECT_EQ(questions.asked,
                          QStringList{"Do you want to save changes to " + name + " before closing?"});
            }
            ASSERT_TRUE(editor->isVisible());
            // The window in front again, as the desktop gives it back.
            ASSERT_NO_FATAL_FAILURE(activate(editor));
            QWidget *cell = editor->TableLB->ActiveEditor();
            ASSERT_TRUE(cell);
            EXPECT_EQ(editor->TableLB->editRow(), 2);
            EXPECT_EQ(editor->TableLB->editColumn(), 0);
            EXPECT_TRUE(cell->hasFocus());
            typeIntoFocus(QStringLiteral("z"));
            EXPECT_TRUE(sameText(stored(editor, 0, 0), QStringLiteral("azb") + c.text));
            EXPECT_TRUE(editor->Modified());
            editor->setModified(false);
            delete editor;
        }
    }
}

} // namespace
