/*
 * Prints a note, alone or with its sub-notes, in two columns to a page. Show keeps the note and
 * count, then either asks what to print or goes straight to PrintStart. That sets up the printer,
 * lends it and the painter to PrintNote through mPrinter and g, and takes them back afterwards.
 * PrintNote lays each text out one column wide, cuts it into slices between lines, draws them in
 * turn and calls itself for the children. The dialogs PrintStart uses are installed from outside
 * through SetDialogs.
 */
#include "notes/widgets/printingpromptw.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "notes/widgets/noteprinting.h"
#include "platform/styledtextdocument.h"
#include "ui/shell/pagesetup.h"
#include "ui/windows/dialogkeys.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace NotePrinting {

namespace {
Dialogs &dialogs()
{
    // One shared set, made on first use. Until SetDialogs fills it, it is default-constructed, and
    // PrintStart tests each dialog before calling it.
    static Dialogs installed;
    return installed;
}
} // namespace

void SetDialogs(Dialogs d) { dialogs() = std::move(d); }
const Dialogs &CurrentDialogs() { return dialogs(); }

} // namespace NotePrinting

namespace {

// Sizes are in points, since PrintStart sets 72 dots to the inch. A step of 279 leaves a gap of 18
// between columns 261 wide, so two span 540, and 720 is ten inches.
constexpr double kColumnWidth = 261;
constexpr double kColumnStep = 279;
constexpr double kSliceHeight = 720;

// The top and bottom of every laid-out line, in order.
QList<std::pair<double, double>> lineBands(const QTextDocument &doc)
{
    QList<std::pair<double, double>> bands;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = doc.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's y counts from its block, so the block's top is added to get a position in
            // the whole document.
            bands.append({box.top() + line.y(), box.top() + line.y() + line.height()});
        }
    }
    return bands;
}

// Slices of at most one column's height that end between lines, so no line
// is cut in two (a line taller than a column gets a slice of its own).
QList<std::pair<double, double>> slices(const QTextDocument &doc)
{
    QList<std::pair<double, double>> out;
    const auto bands = lineBands(doc);
    for (qsizetype i = 0; i < bands.size();) {
        const double top = bands.at(i).first;
        qsizetype j = i + 1;
        while (j < bands.size() && bands.at(j).second - top <= kSliceHeight)
            ++j;
        out.append({top, bands.at(j - 1).second});
        i = j;
    }
    return out;
}

// Draws the lines that lie between top and bottom, each once.
void drawLines(QPainter &g, const QTextDocument &doc, double top, double bottom)
{
    g.setPen(Qt::black);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = doc.documentLayout()->blockBoundingRect(block);
        if (box.bottom() <= top)
            continue;
        // Blocks run downwards, so the first one below the slice ends the search.
        if (box.top() >= bottom)
            break;
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = box.top() + line.y();
            // Half a point of slack absorbs rounding at the slice's edges. The draw call takes the
            // block's corner, not the line's, because QTextLine adds its own position.
            if (lineTop >= top - 0.5 && lineTop + line.height() <= bottom + 0.5)
                line.draw(&g, box.topLeft());
        }
    }
}

} // namespace

void PrintingPromptW::keyPressEvent(QKeyEvent *event)
{
    if (!DialogKeys::Press(this, *event))
        QWidget::keyPressEvent(event);
}

PrintingPromptW::PrintingPromptW(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    // Callers create the prompt with new and never delete it; closing it does that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 116);
    setWindowModality(Qt::ApplicationModal);
    MessageST = new QLabel(QStringLiteral("Would you like to print the selected item ONLY?\n"
                                          "Or print the selected item and all its sub-items?"),
                           this);
    MessageST->setGeometry(20, 16, 520, 39);
    MessageST->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    // The bar overlaps the lower part of the message, so it stays hidden until PrintStart has
    // taken the message away.
    ProgressBar1->setGeometry(20, 43, 520, 20);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setGeometry(20, 76, 116, 20);
    PrintSubsB = new QPushButton(QStringLiteral("Print Item, and Sub-Items"), this);
    PrintSubsB->setGeometry(148, 76, 190, 20);
    PrintItemB = new QPushButton(QStringLiteral("Print Selected Item ONLY"), this);
    PrintItemB->setGeometry(350, 76, 190, 20);
    DialogKeys::MarkCancel(CancelB);
    for (QPushButton *b : {CancelB, PrintSubsB, PrintItemB})
        b->setAutoDefault(false);
    connect(CancelB, &QPushButton::clicked, this, [this] { finish(); });
    connect(PrintSubsB, &QPushButton::clicked, this, [this] {
        // The flag is set before PrintStart, because both the recursion and the progress bar go by
        // it. Printing has ended when PrintStart returns, so the window can close next.
        PrintSubNotes = true;
        PrintStart();
        finish();
    });
    connect(PrintItemB, &QPushButton::clicked, this, [this] {
        PrintSubNotes = false;
        PrintStart();
        finish();
    });
}

void PrintingPromptW::finish() { close(); }

void PrintingPromptW::Show(const NoteClassPtr &note, int count)
{
    if (!note) {
        GlobalModule::xERROR(QStringLiteral("Nil Note passed to Note Printer: PrintingPromptW.Show(n,NumberOfNotes"));
        finish();
        return;
    }
    NumNotes = count;
    mNote = note;
    // A count below 2 means there are no sub-items, so there is nothing to ask.
    if (count < 2) {
        PrintStart();
        finish();
        return;
    }
    show();
}

void PrintingPromptW::Show(const NoteClassPtr &note, int count, bool printAll)
{
    Q_UNUSED(printAll);
    if (!note) {
        GlobalModule::xERROR(QStringLiteral("Nil Note passed to Note Printer: PrintingPromptW.Show(n,NumberOfNotes"));
        finish();
        return;
    }
    // Both flags are set before printing starts: one takes in the children, the other keeps the
    // first child on the page already open.
    PrintAllNotes = true;
    NumNotes = count;
    mNote = note;
    PrintSubNotes = true;
    PrintStart();
    finish();
}

void PrintingPromptW::PrintStart()
{
    for (QWidget *w : std::initializer_list<QWidget *>{MessageST, PrintSubsB, PrintItemB, CancelB})
        w->hide();
    // Printing holds up the event loop, so the window is redrawn now, without its buttons.
    repaint();
    const NotePrinting::Dialogs &dialogs = NotePrinting::CurrentDialogs();
    QByteArray stored = PreferenceKeys::PrinterSetup.value();
    // The page setup is asked for only when none is stored. A confirmed one is kept for later
    // prints; a cancelled one doesn't stop this print.
    if (stored.isEmpty() && dialogs.pageSetup) {
        if (const std::optional<QByteArray> confirmed = dialogs.pageSetup(stored)) {
            stored = *confirmed;
            PreferenceKeys::PrinterSetup.set(stored, true);
        }
    }
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(72);
    printer.setPageLayout(PageSetup::Restore(stored));
    if (!dialogs.print || !dialogs.print(printer))
        return;
    // The resolution is set again because the print dialog may have changed it, and the column
    // sizes depend on it.
    printer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&printer)) {
        GlobalModule::xERROR(QStringLiteral("PrintingPromptW.PrintStart: the printer could not be started"));
        return;
    }
    // Printer and painter are locals, so the members borrow them just for this run and are cleared
    // before the two go out of scope.
    mPrinter = &printer;
    g = &painter;
    PrintNote(mNote);
    painter.end();
    g = nullptr;
    mPrinter = nullptr;
}

void PrintingPromptW::PrintNote(const NoteClassPtr &note)
{
    // A note without text takes no room on paper, but is still counted and its children still
    // print.
    if (note->sNote && note->sNote->HasText() && g) {
        // The page's left offset is the margin outside the printable area;
        // the text starts half an inch from the paper's edge, never outside
        // the printable area.
        const QRectF paper = mPrinter->pageLayout().fullRectPoints();
        const QRectF printable = mPrinter->pageLayout().paintRectPoints();
        // With a printable area 18 points in from the paper's edge, m is 18 and the text starts at
        // 36. With one 40 points in, 36 - 40 is negative and m becomes 0. The same m serves as the
        // top offset.
        const int m = std::max(0, int(36 - (printable.left() - paper.left())));
        QTextDocument doc;
        // The printer is set as paint device before the text goes in, so lines are measured and
        // broken with its metrics rather than the screen's.
        doc.documentLayout()->setPaintDevice(mPrinter);
        StyledTextDocument::Write(*note->sNote, doc);
        // Qt's default margin would narrow the lines and shift them inside the column.
        doc.setDocumentMargin(0);
        doc.setTextWidth(kColumnWidth);
        const auto columns = slices(doc);
        int column = 1;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const auto [top, bottom] = columns.at(k);
            g->save();
            // Subtracting top lifts the slice to the head of the column: with m at 18, a slice
            // that starts at 720 in the document is drawn from 18 on the page.
            g->translate(m + kColumnStep * (column - 1), m - top);
            drawLines(*g, doc, top, bottom);
            g->restore();
            UpdateProgress();
            if (column == 2) {
                // A page is added only if another slice follows, so two slices fill one page and
                // leave no blank one; five slices take three pages.
                if (k + 1 < columns.size())
                    mPrinter->newPage();
                column = 1;
            } else {
                column = 2;
            }
        }
    }
    ++CurrentCount;
    UpdateProgress();
    if (!PrintSubNotes)
        return;
    for (const NoteClassPtr &child : note->myChildren) {
        // A child starts a new page, except when everything is printed and only the root has been
        // counted: the first child then uses the page that is already open.
        if (!PrintAllNotes || CurrentCount > 1)
            mPrinter->newPage();
        PrintNote(child);
    }
}

void PrintingPromptW::UpdateProgress()
{
    if (PrintSubNotes) {
        ProgressBar1->setRange(0, 1000);
        // The bar runs in thousandths: 3 notes of 8 give 375. The test on NumNotes avoids a
        // division by zero.
        ProgressBar1->setValue(NumNotes > 0 ? int(std::lround(double(CurrentCount) / NumNotes * 1000)) : 0);
    } else {
        // A range of 0 to 0 makes Qt show a busy bar without a percentage.
        ProgressBar1->setRange(0, 0);
    }
    ProgressBar1->show();
    // Drawn at once, since no paint event is handled until printing is over.
    ProgressBar1->repaint();
    ProgressShown.append(ProgressBar1->value());
}
