// The mouse: clicks, drags with their thresholds, double clicks, the gutter,
// and moving text by drag and drop.
#include "codeedittestsupport.h"

#include "editor/widgets/clipboardtext.h"
#include "platform/system.h"

#include <QDropEvent>
#include <QMimeData>

using namespace CodeEditTest;

namespace {

// Drives a field's mouse handling and checks the text, selection, caret and undo state it leaves.
// Most tests call the press, drag and release handlers directly, at points worked out from
// character offsets, and advance the shared tick counter to decide which clicks belong together.
// The drag tests first install a drag runner, which the field calls from inside handleMouseDrag
// once a drag of selected text begins. The runner makes the drop itself, so the outcome can be
// checked as soon as that call returns.
class MouseTest : public FieldTest
{
protected:
    QPoint at(int offset) { return pointOf(offset); }
    // Adds no ticks between press and release, so the time between two clicks is just what the
    // test adds.
    void click(QPoint p)
    {
        field->handleMouseDown(p.x(), p.y(), false);
        field->handleMouseUp(p.x(), p.y());
    }
};

TEST_F(MouseTest, ADragStartsFourPixelsAway)
{
    field->setText(s("abcdefghijklmnop"));
    const QPoint p = at(2);
    field->handleMouseDown(p.x(), p.y(), false);
    // Three pixels each way stays under the threshold, so nothing is selected yet. The longer drag
    // to offset 6 then selects from the pressed offset 2, four characters.
    field->handleMouseDrag(p.x() + 3, p.y() + 3);
    EXPECT_EQ(field->SelLength(), 0);
    const QPoint q = at(6);
    field->handleMouseDrag(q.x(), q.y());
    EXPECT_EQ(field->SelStart(), 2);
    EXPECT_EQ(field->SelLength(), 4);
    field->handleMouseUp(q.x(), q.y());

    // A press inside the selection, released without a drag, places the caret.
    const QPoint inside = at(4);
    // Offset 4 lies within the selected 2 to 6, so the press arms a drag of the text, and the
    // selection is gone after the release.
    field->handleMouseDown(inside.x(), inside.y(), false);
    EXPECT_TRUE(field->isDragArmed());
    ticks += 100;
    field->handleMouseUp(inside.x(), inside.y());
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(field->CaretPos(), 4);
}

TEST_F(MouseTest, ShiftClickExtendsFromTheCaret)
{
    field->setText(s("abcdefghij"));
    field->setSelStart(6);
    const QPoint p = at(2);
    withModifiers(Qt::ShiftModifier, [&] { field->handleMouseDown(p.x(), p.y(), false); });
    EXPECT_EQ(field->SelStart(), 2);
    EXPECT_EQ(field->SelLength(), 4);
    // The caret still reads 6, the end the selection grew from, not the clicked offset 2.
    EXPECT_EQ(field->CaretPos(), 6);
}

TEST_F(MouseTest, DoubleClicksSelectWordsAndBracketContents)
{
    struct Case {
        const char *text;
        int offset;
        const char *selected;
    };
    // In "f(ab)" offsets 1 and 4 stand before the opening and the closing bracket, and both give
    // the contents. Offset 3 of "a  +-  b" is the plus sign, which takes the whole run between the
    // letters, blanks included. Offset 4 of "word" is the end of the text and still finds the
    // word.
    const std::vector<Case> cases{
        {"f(ab)", 1, "ab"}, {"f(ab)", 4, "ab"}, {"say hello world", 6, "hello"}, {"a  +-  b", 3, "  +-  "},
        {"word", 4, "word"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        field->setText(s(c.text));
        // The long gap keeps this click from pairing with the clicks of the case before; the 5
        // ticks further down make the next two a double click.
        ticks += 100;
        click(at(c.offset));
        ticks += 5;
        click(at(c.offset));
        EXPECT_EQ(field->SelText(), s(c.selected));
    }
    // A third quick click inside the word places the caret again.
    ticks += 5;
    // The field still holds "word" from the last case, selected whole.
    const QPoint third = at(2);
    field->handleMouseDown(third.x(), third.y(), false);
    field->handleMouseUp(third.x(), third.y());
    EXPECT_EQ(field->SelLength(), 0);
    // Clicks further apart in time are two clicks.
    field->setText(s("two words"));
    ticks += 100;
    click(at(1));
    // One tick past the limit is the shortest gap that must count as two clicks.
    ticks += System::DoubleClickTicks() + 1;
    click(at(1));
    EXPECT_EQ(field->SelLength(), 0);
}

TEST_F(MouseTest, GutterClicksSelectLinesAndDragsSelectRuns)
{
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("row%1").arg(i);
    field->setText(many.join(QLatin1Char('\r')));
    field->setDisplayLineNumbers(true);
    std::vector<int> clicked;
    field->GutterClicked = [&](int line, int, int) { clicked.push_back(line); };
    const int h = field->TextHeight();
    // An x of 2 falls in the gutter, and the added half line height aims at the middle of row 7,
    // counted from 0.
    field->handleMouseDown(2, 7 * h + h / 2, false);
    EXPECT_EQ(field->SelText(), s("row7"));
    field->handleMouseDrag(2, 3 * h + h / 2);
    // Dragging upwards keeps the pressed row in the selection; the line end after row7 is left
    // out.
    EXPECT_EQ(field->SelText(), s("row3\rrow4\rrow5\rrow6\rrow7"));
    field->handleMouseUp(2, 3 * h + h / 2);
    // The callback came once, for the pressed row, although the release was over row 3.
    EXPECT_EQ(clicked, std::vector<int>{7});

    field->setDisplayLineNumbers(false);
    clicked.clear();
    // With the line numbers hidden the same x no longer counts as a gutter click.
    field->handleMouseDown(2, h / 2, false);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MouseTest, DraggingTextWithinTheFieldMovesItInOneUndoStep)
{
    field->setText(s("abcdef"));
    field->setSelStart(0);
    field->setSelLength(2);
    QImage dragged;
    CodeEditField::setDragRunner([&](CodeEditField *source, const QMimeData &data, const QImage &image) {
        dragged = image;
        EXPECT_EQ(CodeEditField::DragSource(), source);
        // Offset 4 is counted before "ab" is taken out. Without it the text is "cdef" and the
        // target moves back to 2, which gives "cdabef".
        const QPoint drop = at(4);
        source->handleDragOver(drop.x(), drop.y());
        source->handleDrop(ClipboardText::textOf(data));
    });
    const QPoint press = at(1);
    field->handleMouseDown(press.x(), press.y(), false);
    field->handleMouseDrag(press.x() + 10, press.y());
    EXPECT_EQ(field->Text(), s("cdabef"));
    EXPECT_EQ(field->SelText(), s("ab"));
    // The source is set only while the runner runs, as the check inside it shows.
    EXPECT_EQ(CodeEditField::DragSource(), nullptr);
    EXPECT_FALSE(dragged.isNull());
    field->Undo();
    EXPECT_EQ(field->Text(), s("abcdef"));
}

TEST_F(MouseTest, DroppingOntoTheDraggedTextChangesNothing)
{
    field->setText(s("abcdef"));
    field->setSelStart(1);
    field->setSelLength(3);
    CodeEditField::setDragRunner([&](CodeEditField *source, const QMimeData &data, const QImage &) {
        // The selection covers 1 to 4, so this drop is at its very edge, where a move would give
        // the same text; no undo step may be left for it.
        const QPoint drop = at(4);
        source->handleDragOver(drop.x(), drop.y());
        source->handleDrop(ClipboardText::textOf(data));
    });
    const QPoint press = at(2);
    field->handleMouseDown(press.x(), press.y(), false);
    field->handleMouseDrag(press.x() + 10, press.y());
    EXPECT_EQ(field->Text(), s("abcdef"));
    EXPECT_FALSE(field->CanUndo());
}

TEST_F(MouseTest, ADropFromAnotherFieldCopiesAndClearsTheDrag)
{
    TestHost other;
    other.show();
    other.field->setText(s("XY"));
    field->setText(s("abc"));
    other.field->setSelStart(0);
    other.field->setSelLength(2);
    CodeEditField::setDragRunner([&](CodeEditField *, const QMimeData &data, const QImage &) {
        const QPoint drop = at(1);
        field->handleDragOver(drop.x(), drop.y());
        field->handleDrop(ClipboardText::textOf(data));
    });
    int x = 0;
    int y = 0;
    // The point is asked of the other field, because at() measures the fixture's own.
    other.field->XYAtCharPos(1, x, y);
    other.field->handleMouseDown(x, y - 3, false);
    other.field->handleMouseDrag(x + 10, y - 3);
    EXPECT_EQ(field->Text(), s("aXYbc"));
    EXPECT_EQ(other.field->Text(), s("XY"));
    EXPECT_EQ(CodeEditField::DragSource(), nullptr);
}

TEST_F(MouseTest, DraggedTextLeavesWithLineFeedsAndDropsAsItWas)
{
    // Another program takes the drag's text with line feeds; a code editor
    // field takes the text the source keeps, and a plain text from outside
    // as it comes.
    TestHost other;
    other.show();
    // Sends real enter, move and drop events, so the target's event handling is tested too. The
    // events only point to the data, which must outlive them.
    const auto dropInto = [&](CodeEditField *target, const QMimeData &data) {
        const QPoint p(target->GutterWidth() + 2, target->TextHeight() / 2);
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
    };
    for (const QString &ends : {s("\r"), s("\r\n"), s("\n")}) {
        SCOPED_TRACE(ends.toStdString());
        const QString lines = s("one") + ends + s("two") + ends + s("three");
        field->setText(lines);
        field->SelectAll();
        other.field->setText(QString());
        QString shared;
        CodeEditField::setDragRunner([&](CodeEditField *, const QMimeData &data, const QImage &) {
            shared = data.text();
            dropInto(other.field, data);
        });
        const QPoint press = at(1);
        field->handleMouseDown(press.x(), press.y(), false);
        field->handleMouseDrag(press.x() + 10, press.y());
        EXPECT_EQ(shared, s("one\ntwo\nthree"));
        EXPECT_EQ(other.field->Text(), lines);

        // This data carries nothing but plain text, so the line ends must survive without help
        // from a source field.
        QMimeData outside;
        outside.setText(lines);
        other.field->setText(QString());
        dropInto(other.field, outside);
        EXPECT_EQ(other.field->Text(), lines);
    }
}

TEST_F(MouseTest, TheDragPictureHoldsAtMostTwoHundredCharacters)
{
    field->setText(QString(250, QLatin1Char('w')));
    field->SelectAll();
    const QImage picture = field->SelectedTextDragImage();
    EXPECT_LE(picture.width(), field->width());
    EXPECT_GT(picture.height(), 0);
    const QString dir = QStringLiteral(VL_SCREENS_DIR);
    // Saving does not create missing folders, and a failed save fails the test.
    QDir().mkpath(dir);
    field->setText(s("Sub Greet()\r\tPrint \"Hello\"\rEnd Sub"));
    field->SelectAll();
    EXPECT_TRUE(field->SelectedTextDragImage().save(QDir(dir).filePath(QStringLiteral("code_edit_drag_image.png"))));
}

TEST_F(MouseTest, AFieldClosedMidDragLeavesNoDragSource)
{
    // Held by pointer so that the runner can destroy the window while its field is still inside
    // handleMouseDrag. The field must not touch its own members after the runner returns, and the
    // shared drag source must not keep pointing to it.
    auto doomed = std::make_unique<TestHost>();
    doomed->show();
    doomed->field->setText(s("abc"));
    doomed->field->SelectAll();
    CodeEditField::setDragRunner([&](CodeEditField *, const QMimeData &, const QImage &) { doomed.reset(); });
    int x = 0;
    int y = 0;
    doomed->field->XYAtCharPos(1, x, y);
    doomed->field->handleMouseDown(x, y - 3, false);
    doomed->field->handleMouseDrag(x + 10, y - 3);
    EXPECT_EQ(CodeEditField::DragSource(), nullptr);
}

} // namespace
