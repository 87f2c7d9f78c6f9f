// Painting: which rows a change repaints, selection bands, gutter marks,
// the one-paint bracket circle, and the screenshot of the whole control.
#include "codeedittestsupport.h"

#include "editor/editfieldglobals.h"

#include <QDir>
#include <QPainter>

using namespace CodeEditTest;

namespace {

// Renders the editor field off screen with grab() and checks the pixels, or records row numbers
// through the PaintBelowLine hook. Tests set up text and options first, let the highlighter settle
// where colours or folds matter, and then grab. Pixel checks count exact matches of a colour
// within a rectangle, ignoring alpha; a null rectangle means the whole image, and rectangles are
// clipped only at the right and bottom, so their left and top must not be negative. Row r is taken
// to start at r times TextHeight(), which holds only while the field is unscrolled.
int countColour(const QImage &image, QRgb colour, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

class PaintTest : public FieldTest
{
protected:
    void fill(int count)
    {
        QStringList many;
        for (int i = 0; i < count; ++i)
            many << QStringLiteral("line number %1").arg(i);
        field->setText(many.join(QLatin1Char('\r')));
    }
    // The hook is removed as soon as change() returns, so only rows painted during the call count;
    // a repaint merely queued for the event loop is missed. The set reports a row painted twice
    // once.
    std::set<int> rowsPaintedBy(const std::function<void()> &change)
    {
        std::set<int> rows;
        field->PaintBelowLine = [&](int line, QPainter &, int, int, int, int) { rows.insert(line); };
        change();
        field->PaintBelowLine = nullptr;
        return rows;
    }
};

TEST_F(PaintTest, AKeystrokeRepaintsOnlyItsRow)
{
    fill(40);
    field->grab();
    // The grab after moving the caret uses up the repaints this move causes, so the first
    // measurement sees the keystroke alone.
    field->setSelStart(field->CharPosAtLineNum(5) + 3);
    field->grab();
    EXPECT_EQ(rowsPaintedBy([&] { type(s("x")); }), std::set<int>{5});
    // Key 31 moves the caret down a row, here from 5 to 6, and only the row it leaves is
    // repainted.
    EXPECT_EQ(rowsPaintedBy([&] { key(31); }), std::set<int>{5});
    field->setDisplayLineNumbers(true);
    field->grab();
    // With line numbers shown, the move from row 6 to 7 repaints both the row left and the row
    // entered.
    EXPECT_EQ(rowsPaintedBy([&] { key(31); }), (std::set<int>{6, 7}));
    // Scrolling repaints the whole view, one row more than MaxVisibleLines() reports.
    EXPECT_EQ(rowsPaintedBy([&] { field->setScrollPosition(3); }).size(), size_t(field->MaxVisibleLines() + 1));
}

TEST_F(PaintTest, AHighlightedLineRepaintsAtTheEndOfItsSlice)
{
    field->setSyntaxDefinition(testDefinition());
    fill(10);
    // The initial highlighting has to finish first, or its repaints would be mistaken for those of
    // the typed word.
    settle();
    field->grab();
    field->setSelStart(field->CharPosAtLineNum(2));
    std::set<int> rows;
    field->PaintBelowLine = [&](int line, QPainter &, int, int, int, int) { rows.insert(line); };
    type(s("Dim "));
    // Drops the rows painted by the keystrokes themselves, so a 2 found later can only come from a
    // repaint made while the event loop ran.
    rows.clear();
    settle(5);
    EXPECT_TRUE(rows.count(2)) << "the coloured row waits for the next blink";
}

TEST_F(PaintTest, SelectionBandsCoverTheirRows)
{
    fill(8);
    field->setTextSelectionColor(Color::fromRgb(0x3366CC));
    // The selection runs from column 5 of row 3 to column 4 of row 5, which leaves row 4 fully
    // covered.
    const int a = field->CharPosAtLineNum(3) + 5;
    const int b = field->CharPosAtLineNum(5) + 4;
    field->setSelStart(a);
    field->setSelLength(b - a);
    const QImage image = field->grab().toImage();
    const int h = field->TextHeight();
    const QRgb sel = qRgb(0x33, 0x66, 0xCC);
    int x1 = 0;
    int y = 0;
    // Only the x values are used; y is overwritten by the second call and never read.
    field->XYAtCharPos(a, x1, y);
    int x2 = 0;
    field->XYAtCharPos(b, x2, y);
    const int w = image.width();
    // Middle row: the whole width; first row: from the start on; last row: up to the end.
    EXPECT_GT(countColour(image, sel, QRect(0, 4 * h + 1, w, 1)), w * 8 / 10);
    // Each probe is a strip one pixel high just below the row's top. Strips stop a pixel short of
    // x1 or x2, so rounding at the band's edge cannot upset the counts of zero.
    EXPECT_EQ(countColour(image, sel, QRect(0, 3 * h + 1, x1 - 1, 1)), 0);
    EXPECT_GT(countColour(image, sel, QRect(x1 + 1, 3 * h + 1, w - x1 - 2, 1)), (w - x1) / 2);
    EXPECT_GT(countColour(image, sel, QRect(0, 5 * h + 1, x2 - 1, 1)), x2 / 2);
    EXPECT_EQ(countColour(image, sel, QRect(x2 + 1, 5 * h + 1, w - x2 - 2, 1)), 0);
    EXPECT_EQ(countColour(image, sel, QRect(0, 1 * h + 1, w, 1)), 0);
}

TEST_F(PaintTest, TheBracketCircleLastsOnePaint)
{
    field->setText(s("f(a"));
    field->setSelStart(3);
    // Inserted without the keystroke's own repaint, so the grab is the first paint.
    field->Insert(3, s(")"));
    // The insertion completes the pair and records the opening bracket's position; painting the
    // circle sets it back to -1, which is why the second grab shows none.
    EXPECT_GE(field->blockBeginPosX(), 0);
    const QImage first = field->grab().toImage();
    EXPECT_EQ(field->blockBeginPosX(), -1);
    const QImage second = field->grab().toImage();
    const QRgb circle = qRgb(0x44, 0x44, 0xFF);
    EXPECT_GT(countColour(first, circle), 5);
    EXPECT_EQ(countColour(second, circle), 0);
}

TEST_F(PaintTest, TheGutterShowsNumbersMarksAndFolds)
{
    field->setSyntaxDefinition(testDefinition());
    field->setText(s("Sub A()\r\tx = 1\rEnd Sub\ry = 2"));
    // The fold marker tested below depends on the block that the highlighter finds in the Sub, so
    // it must have run before the grab.
    settle();
    field->setDisplayLineNumbers(true);
    field->setEnableLineFoldings(true);
    field->setDisplayDirtyLines(true);
    field->setGutterBackgroundColor(Color::fromRgb(0xEEEEEE));
    field->AddBookmark(3);
    const int gutter = field->GutterWidth();
    EXPECT_GT(gutter, CodeEditField::BlockStartImage().width());
    const QImage image = field->grab().toImage();
    const int h = field->TextHeight();
    const QRgb dirty = qRgb(0xFF, 0x99, 0x99);
    // The strip is 3 pixels wide, so one row gives at most 3 * h matches; more than 4 * h proves
    // that at least two rows are marked.
    EXPECT_GT(countColour(image, dirty, QRect(gutter - 4, 0, 3, 4 * h)), 4 * h);
    const QImage marker = CodeEditField::BlockStartImage();
    ASSERT_FALSE(marker.isNull());
    // The marker's own pixel serves as the reference colour, so the check follows the picture if
    // it is redrawn, as long as pixel (4, 4) stays inside its drawn part.
    const QRgb markerColour = marker.pixel(4, 4);
    EXPECT_GT(countColour(image, markerColour, QRect(gutter - marker.width() - 1, 0, marker.width(), h)), 3);
    EXPECT_GT(countColour(image, qRgb(60, 110, 220), QRect(0, 3 * h, 12, h)), 10);

    field->ToggleLineFold(0);
    EXPECT_FALSE(field->lines()->getLine(1)->visible);
    field->grab();
    // The expected 4 equals the number of lines in the text, the hidden ones included.
    EXPECT_EQ(field->linesOnScreen(), 4);
}

TEST_F(PaintTest, MaskedPicturesTakeTheirMaskAsCoverage)
{
    QImage source(24, 12, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The left half is the picture and the right half its mask, black for columns 0 to 5
            // and white for 6 to 11.
            source.setPixel(x, y, qRgb(200, 10 * x, 10 * y));
            source.setPixel(x + 12, y, x < 6 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    const QImage masked = EditFieldGlobals::loadMaskedPicture(source);
    ASSERT_EQ(masked.size(), QSize(12, 12));
    // Black in the mask means opaque and white transparent: (2, 3) looks up mask pixel (14, 3),
    // and (8, 3) looks up (20, 3). The colour comes through unchanged, green being 10 * 2 = 20.
    EXPECT_EQ(qAlpha(masked.pixel(2, 3)), 255);
    EXPECT_EQ(qAlpha(masked.pixel(8, 3)), 0);
    EXPECT_EQ(qGreen(masked.pixel(2, 3)), 20);
    EXPECT_TRUE(EditFieldGlobals::loadMaskedPicture(QImage()).isNull());
    EXPECT_FALSE(EditFieldGlobals::BlockFoldedTrailImage().isNull());
    // A picture that cannot be found would come back null, so this catches a missing or renamed
    // resource.
    for (const char *name : {"blockStartMarker", "blockEndMarker", "blockFoldedMarker", "bookmarksimg", "knobImage",
                             "plasticBack"})
        EXPECT_FALSE(EditFieldGlobals::EditorPicture(QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(PaintTest, ScreenshotOfTheControl)
{
    host->resize(640, 360);
    field->setSyntaxDefinition(testDefinition());
    field->setDisplayLineNumbers(true);
    field->setEnableLineFoldings(true);
    field->setDisplayDirtyLines(true);
    field->setDisplayInvisibleCharacters(true);
    field->setDisplayRightMarginMarker(true);
    field->setRightMarginAtPixel(420);
    field->setLeftMarginOffset(4);
    field->setGutterBackgroundColor(Color::fromRgb(0xEEEEEE));
    field->setGutterSeparationLineColor(Color::fromRgb(0x888888));
    field->setLineNumbersColor(Color::fromRgb(0x888888));
    field->setText(s("// Greets the table\r"
                     "Sub Greet(name As String)\r"
                     "\tPrint \"Hello \" + name\r"
                     "End Sub\r"
                     "\r"
                     "Sub Roll()\r"
                     "\tDim n As Integer = Rnd(6)\r"
                     "\tIf n > 3 Then\r"
                     "\t\tGreet(\"winner\")\r"
                     "\tEnd If\r"
                     "End Sub\r"
                     "Pri"));
    field->ResetUndo();
    settle();
    // Row 1 is "Sub Greet", so its body is hidden in the picture; the row numbers used below still
    // count the hidden lines.
    field->ToggleLineFold(1);
    field->AddBookmark(5);
    field->setLineIcon(6, CodeEditField::BookmarkImage());
    // In row 6 the tab is character 0 and "Dim " takes 1 to 4, so offset 5 is the variable n.
    field->HighlightCharacterRange(field->CharPosAtLineNum(6) + 5, 1, Color::fromRgb(0xFFE080), true);
    field->setSelStart(field->CharPosAtLineNum(7) + 4);
    type(s("("));
    // Takes out the bracket just typed, so the text is as before.
    field->Remove(field->SelStart() - 1, 1, true);
    // Row 8 starts with two tabs, "Greet" and a bracket, so offset 8 with length 8 is "winner"
    // including its quotes.
    field->setSelStart(field->CharPosAtLineNum(8) + 8);
    field->setSelLength(8);
    field->EnableAutocomplete = true;
    field->AutocompleteOptionsForPrefix = [](const QString &) {
        auto o = std::make_shared<AutocompleteOptions>();
        o->Options << s("Print");
        o->LongestCommonPrefix = s("Print");
        return o;
    };
    // The inline suggestion shows at the caret; the selection is drawn too.
    field->changeSelection(field->TextLength(), 0);
    // Characters 2 to 6 of row 8 are "Greet"; this coloured range is the band seen in the picture.
    const int selStart = field->CharPosAtLineNum(8) + 2;
    field->HighlightCharacterRange(selStart, 5, Color::fromRgb(0xB5D5FF), false);
    // Offset 16 is the closing bracket, right after the quoted word that fills 8 to 15.
    field->HighlightOpeningBlock(s(")"), field->CharPosAtLineNum(8) + 16);
    field->InvalidateAllLines();
    const QImage image = field->grab().toImage();
    const QString dir = QStringLiteral(VL_SCREENS_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath(QStringLiteral("code_edit_field.png"))));
    // "Pri" is already typed, so only the last two letters of "Print" remain to be suggested.
    EXPECT_EQ(field->trailingSuggestion(), s("nt"));
}

} // namespace
