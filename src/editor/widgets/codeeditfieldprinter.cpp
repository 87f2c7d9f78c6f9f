/*
 * Prints a run of lines downwards from a top edge, advancing by as many rows as each line took
 * when wrapped. The canvas is either borrowed through the constructor or handed over with
 * ownCanvas, and DrawBlock uses whichever was set last.
 */
#include "editor/widgets/codeeditfieldprinter.h"

#include "editor/linecanvas.h"
#include "editor/linemanager.h"
#include "editor/textline.h"

CodeEditFieldPrinter::CodeEditFieldPrinter(LineCanvas *g, std::shared_ptr<GapBuffer> storage,
                                           std::shared_ptr<LineManager> lines, Color defaultColor,
                                           bool displayInvisible)
    : g(g), TextStorage(std::move(storage)), lines(std::move(lines)), defaultColor(defaultColor),
      displayInvisible(displayInvisible)
{
}

// Defined here because the header merely declares LineCanvas, and destroying the owned canvas
// needs the full type.
CodeEditFieldPrinter::~CodeEditFieldPrinter() = default;

void CodeEditFieldPrinter::ownCanvas(std::unique_ptr<LineCanvas> canvas)
{
    mOwned = std::move(canvas);
    g = mOwned.get();
}

int CodeEditFieldPrinter::DrawBlock(int x, int y, int width, int height, std::optional<DataRange> range, bool wrap,
                                    bool lineNumbers)
{
    if (!g || !lines || !TextStorage)
        return -1;
    const int first = range ? range->offset : 0;
    const int last = range ? range->offset + range->length() : lines->Count() - 1;
    double baseline = y + g->textAscent();
    const int column = lineNumbers ? int(g->stringWidth(QString::number(last) + QLatin1Char('.'), false, false, false) + 4)
                                   : 0;
    const int left = x + column;
    for (int n = first; n <= last; ++n) {
        const TextLinePtr line = lines->getLine(n);
        if (!line)
            continue;
        const int rows = line->PrinterPaint(*TextStorage, *g, left, baseline, width - column, defaultColor,
                                            defaultColor, displayInvisible, wrap);
        if (lineNumbers) {
            const QString label = QString::number(n + 1);
            const int labelX = int(left - g->stringWidth(label + QLatin1Char('.'), false, false, false) - 2);
            g->drawText(label, labelX, int(baseline), Color::fromRgb(0x888888), false, false, false);
            g->fillRect(left - 2, int(baseline - g->textAscent()), 1, int(rows * g->textHeight()),
                        Color::fromRgb(0xCCCCCC));
        }
        baseline += rows * g->textHeight();
        // Checked after drawing, so at least one existing line is drawn per call and a caller can
        // continue at the returned line plus one.
        if (baseline > y + height || baseline > g->height())
            return n;
    }
    return last;
}
