// Pictures of the table editor, its type pop-up and hover tip, the generator
// window and the dictionary editor, drawn offscreen for people to look at;
// and the tip and splitter behaviour those pictures show.
#include "tableeditorfixture.h"

#include "dice/sets/dicesetsetup.h"
#include "dice/terms/termsetup.h"
#include "scripting/scriptdataclass.h"
#include "support/waitfor.h"
#include "ui/controls/hovertimer.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/screenshots.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/tableeditor/dicteditorw.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/windows/floatingtipw.h"

#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace {

using namespace TableEditorTest;

// Common ground for the picture tests. A grab draws one widget and its children, and a menu or a
// tip is a window of its own, so the tests of those two paint a second grab over the editor's
// picture. The other tests that save a picture leave it to saveScreenshot.
class EditorScreens : public Fixture
{
protected:
    // A multi-table with every kind of cell.
    TableEditorW *everyKind()
    {
        // Each letter makes one column. The sixth starts as a text column and becomes the script
        // column just below, which must come before its cell is used as a ScriptDataClass.
        auto t = table(8, "idsbcs");
        t->SetColumnDataType(5, QStringLiteral("ScriptFileClass"));
        const QStringList names{"Level", "Weight", "Item", "Magic", "Colour", "Effect"};
        for (int c = 0; c < names.size(); ++c)
            t->SetColumnName(c, names[c]);
        t->thisTable.at(0, 5).as<ScriptDataClass>()->setMScriptText(QStringLiteral("Print \"Boom\"\rEnd"));
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Weapons"), t);
        tables->AddUpdateTable(QStringLiteral("Armour"), table(2, "s"));
        TableEditorW *editor = editorOnTables(tables, QStringLiteral("Weapons"));
        // ContentTop() is added so that 560 pixels of height remain below it, however tall the
        // part above is.
        editor->resize(900, 560 + editor->ContentTop());
        return editor;
    }
    // Handling one event can post others, hence several rounds. The rounds do not wait for time to
    // pass, so whatever hangs on a timer is awaited with VL_TRY_VERIFY instead.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(EditorScreens, TableEditorWithAMarkedRowAndTheReorderPanel)
{
    TableEditorW *editor = everyKind();
    settle();
    editor->SelectedRow = 4;
    editor->OpenReorderPanel();
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, cellCentre(editor, 3, 2));
    settle();
    EXPECT_FALSE(editor->ReorderColumnsLB->isHidden());
    EXPECT_FALSE(editor->ReorderOkB->isHidden());
    // Only the file's existence is checked; how the picture looks is left to the people who open
    // it.
    const QString file = ShellTest::saveScreenshot(editor, QStringLiteral("table_editor"));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(EditorScreens, TypePopupUnderTheTypeRow)
{
    TableEditorW *editor = everyKind();
    settle();
    QImage shot;
    // The menu opens at the pointer, under the type row.
    const QPoint click = cellCentre(editor, 0, 1);
    // The click below is an event sent to the viewport and does not move the pointer, so the
    // pointer is put on the same spot first.
    QCursor::setPos(editor->TableLB->viewport()->mapToGlobal(click));
    QPoint shownAt;
    // The hook takes the place of showing the menu, so nothing blocks the test. It runs inside the
    // mouseClick below and fills shot and shownAt, which are checked right after. Returning null
    // picks no action, so the column keeps its type.
    ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &screen) -> QAction * {
        shownAt = screen;
        shot = editor->grab().toImage();
        menu.adjustSize();
        QPainter painter(&shot);
        painter.drawPixmap(editor->mapFromGlobal(screen), menu.grab());
        return nullptr;
    });
    QTest::mouseClick(editor->TableLB->viewport(), Qt::LeftButton, {}, click);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shownAt.x(), editor->TableLB->viewport()->mapToGlobal(click).x());
    // Row 0 is the type row at the top of the viewport, so a y beyond one row height means the
    // menu leaves that row uncovered.
    EXPECT_GT(editor->TableLB->viewport()->mapFromGlobal(shownAt).y(), editor->TableLB->DefaultRowHeight());
    // QImage::save makes no folders and would fail if this one did not exist.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(VL_SCREENS_DIR "/table_editor_type_popup.png")));
}

TEST_F(EditorScreens, HoverTipAppearsBesideThePointerAndClosesWithTheWindow)
{
    TableEditorW *editor = everyKind();
    settle();
    // Table rows start at grid row 2, so this is the script cell that everyKind() filled in table
    // row 0.
    const QRect cellRect = editor->TableLB->visualRect(editor->TableLB->model()->index(2, 5));
    // The icon strip at the cell's right end.
    const QPoint inCell(cellRect.width() - 10, 8);
    // The handler is called directly, with a position relative to the cell. Hovering is noted at
    // once, but the tip comes only when the 200 ms timer fires.
    editor->TableLB_CellMouseMove(2, 5, inCell.x(), inCell.y());
    EXPECT_TRUE(editor->HoverTimer1->mHovering);
    EXPECT_TRUE(editor->HoverTimer1->isActive());
    EXPECT_EQ(editor->HoverTimer1->interval(), 200);
    VL_TRY_VERIFY(editor->HoverTimer1->mFloatingTipW);
    auto *tip = qobject_cast<FloatingTipW *>(editor->HoverTimer1->mFloatingTipW.data());
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    // The real pointer was never moved to the cell, so the tip stands beside wherever the pointer
    // is. The picture therefore paints it at the cell, with the same offset of 4 pixels each way.
    EXPECT_EQ(tip->pos(), QCursor::pos() + QPoint(4, 4));
    QImage shot = editor->grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawPixmap(editor->TableLB->mapTo(editor, cellRect.topLeft() + inCell) + QPoint(4, 4), tip->grab());
    }
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(VL_SCREENS_DIR "/table_editor_hover_tip.png")));
    // Moving onto the cell's body closes the tip one period later.
    editor->TableLB_CellMouseMove(2, 5, 5, 8);
    EXPECT_FALSE(editor->HoverTimer1->mHovering);
    EXPECT_TRUE(editor->HoverTimer1->mFloatingTipW) << "the tip stays until the period ends";
    VL_TRY_VERIFY(!editor->HoverTimer1->mFloatingTipW);
    // A tip still open goes with its window.
    editor->TableLB_CellMouseMove(2, 5, inCell.x(), inCell.y());
    VL_TRY_VERIFY(editor->HoverTimer1->mFloatingTipW);
    // A QPointer turns null when its widget is destroyed, so the last check proves the tip deleted
    // and not merely hidden.
    QPointer<QWidget> open = editor->HoverTimer1->mFloatingTipW;
    ASSERT_TRUE(open);
    editor->setModified(false);
    editor->close();
    settle();
    EXPECT_FALSE(open);
}

TEST_F(EditorScreens, SplittersStopAtTheirLimits)
{
    TableEditorW *editor = track(new TableEditorW());
    editor->Constructor(table(3, "ss"));
    editor->show();
    settle();
    // Positions of the reorder bar are heights in the window and shift with the top of the
    // content; those of the grid bar run across and do not. The expected numbers belong to the
    // size the window opens at.
    const int top = editor->ContentTop();
    SmartSplitter &bar1 = editor->SmartSplitter1->splitter();
    SmartSplitter &bar2 = editor->SmartSplitter2->splitter();
    struct Case {
        const char *name;
        SmartSplitter *bar;
        int to;
        int expected;
    };
    editor->OpenReorderPanel();
    // The cases run in order on the same two bars, each starting where the last one left them. A
    // bar asked to go a little past its limit stops there, and one asked to go further collapses:
    // the reorder bar sent to 400 stays at 349, but sent to 450 it jumps to 499. The grid bar does
    // the same at 650 (615) and 720 (765).
    for (const Case &c : {Case{"grid bar left", &bar1, 300, 511}, Case{"grid bar right", &bar1, 650, 615},
                          Case{"reorder bar up", &bar2, 50 + top, 162 + top},
                          Case{"reorder bar down", &bar2, 400 + top, 349 + top},
                          Case{"reorder bar collapses", &bar2, 450 + top, 499 + top},
                          Case{"grid bar collapses", &bar1, 720, 765}}) {
        SCOPED_TRACE(c.name);
        c.bar->setPosition(c.to);
        EXPECT_EQ(c.bar->position(), c.expected);
    }
    // OpenReorderPanel had shown these buttons, so finding them hidden here is the work of the
    // collapse.
    EXPECT_TRUE(editor->ReorderOkB->isHidden());
    EXPECT_TRUE(editor->ReorderCancelB->isHidden());
    editor->setModified(false);
}

TEST_F(EditorScreens, GeneratorWindowWithAResult)
{
    DiceSetSetup::Install();
    DiceTerms::Install();
    auto generator = MultiTableClass::New();
    generator->CreateDefaultGenerator();
    auto *window = track(new GeneratorW());
    window->Show(generator);
    window->PerformRoll(QStringLiteral("3d6+2"));
    settle();
    // The roll is random, anything from 5 to 20, so only the presence of a result is checked.
    EXPECT_FALSE(window->ResultsEF->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(ShellTest::saveScreenshot(window, QStringLiteral("generator_window"))));
}

TEST_F(EditorScreens, DictionaryEditorOnAHeader)
{
    GeneralinfoClass header;
    header.Name = QStringLiteral("Loot.xml");
    header.FileType = QStringLiteral("MultiTableFile");
    header.WhereSaved = QStringLiteral("User_Data");
    auto outer = std::make_shared<Dictionary>();
    // The header goes in as a dictionary inside a dictionary, so the editor has a nested value to
    // list.
    outer->setValue(QStringLiteral("GeneralInfo"), Variant(header.ToDict(true)));
    auto *w = track(new DictEditorW());
    w->Show(std::make_shared<vl_DataNotifier>(Variant(), Variant(outer), QString(), 0, 0),
            QStringLiteral("Table Editor: Loot.xml : Edit / View General Info"));
    settle();
    // The picture column shows whole at the right of the list.
    QHeaderView *columns = w->TheListLB->header();
    EXPECT_EQ(columns->sectionSize(2), 20);
    // The column's left edge plus its width is its right edge: in a viewport 300 wide, a column of
    // 20 must start at 280 or less.
    EXPECT_LE(columns->sectionViewportPosition(2) + columns->sectionSize(2), w->TheListLB->viewport()->width());
    EXPECT_FALSE(w->TheListLB->horizontalScrollBar()->isVisible());
    // A null pixmap draws nothing and would not make the screenshot fail, so the icons are checked
    // by themselves.
    EXPECT_FALSE(w->LockIcon.isNull());
    EXPECT_FALSE(w->MagnifyGlass.isNull());
    EXPECT_TRUE(QFile::exists(ShellTest::saveScreenshot(w, QStringLiteral("dict_editor"))));
    w->close();
}

} // namespace
