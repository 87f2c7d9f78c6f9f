#include "notes/widgets/printingpromptw.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "notes/widgets/noteprinting.h"
#include "platform/styledtextdocument.h"
#include "ui/shell/pagesetup.h"

#include <QAbstractTextDocumentLayout>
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
    static Dialogs installed;
    return installed;
}
} // namespace

void SetDialogs(Dialogs d) { dialogs() = std::move(d); }
const Dialogs &CurrentDialogs() { return dialogs(); }

} // namespace NotePrinting

namespace {

constexpr double kColumnWidth = 261;
constexpr double kColumnStep = 279;
constexpr double kSliceHeight = 720;

// Where a slice that starts at top ends: after the last line that fits
// whole, so no line is cut between two columns (a line taller than a slice
// is cut).
double sliceEnd(const QTextDocument &doc, double top)
{
    double end = top;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = doc.documentLayout()->blockBoundingRect(block);
        if (box.bottom() <= top)
            continue;
        if (box.top() >= top + kSliceHeight)
            break;
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = box.top() + line.y();
            const double lineBottom = lineTop + line.height();
            if (lineTop < top)
                continue;
            if (lineBottom > top + kSliceHeight)
                return end > top ? end : top + kSliceHeight;
            end = lineBottom;
        }
    }
    return end > top ? end : top + kSliceHeight;
}

} // namespace

PrintingPromptW::PrintingPromptW(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 116);
    setWindowModality(Qt::ApplicationModal);
    MessageST = new QLabel(QStringLiteral("Would you like to print the selected item ONLY?\n"
                                          "Or print the selected item and all its sub-items?"),
                           this);
    MessageST->setGeometry(20, 16, 520, 39);
    MessageST->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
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
    for (QPushButton *b : {CancelB, PrintSubsB, PrintItemB})
        b->setAutoDefault(false);
    connect(CancelB, &QPushButton::clicked, this, [this] { finish(); });
    connect(PrintSubsB, &QPushButton::clicked, this, [this] {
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
    repaint();
    const NotePrinting::Dialogs &dialogs = NotePrinting::CurrentDialogs();
    QByteArray stored = PreferenceKeys::PrinterSetup.value();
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
    printer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&printer)) {
        GlobalModule::xERROR(QStringLiteral("PrintingPromptW.PrintStart: the printer could not be started"));
        return;
    }
    mPrinter = &printer;
    g = &painter;
    PrintNote(mNote);
    painter.end();
    g = nullptr;
    mPrinter = nullptr;
}

void PrintingPromptW::PrintNote(const NoteClassPtr &note)
{
    if (note->sNote && note->sNote->HasText() && g) {
        // The page's left offset is the margin outside the printable area;
        // the text starts half an inch from the paper's edge, never outside
        // the printable area.
        const QRectF paper = mPrinter->pageLayout().fullRectPoints();
        const QRectF printable = mPrinter->pageLayout().paintRectPoints();
        const int m = std::max(0, int(36 - (printable.left() - paper.left())));
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(mPrinter);
        StyledTextDocument::Write(*note->sNote, doc);
        doc.setTextWidth(kColumnWidth);
        const double height = doc.size().height();
        int column = 1;
        for (double top = 0; top < height;) {
            const double end = sliceEnd(doc, top);
            g->save();
            g->translate(m + kColumnStep * (column - 1), m - top);
            const QRectF clip(0, top, kColumnWidth, end - top);
            g->setClipRect(clip);
            doc.drawContents(g, clip);
            g->restore();
            top = end;
            UpdateProgress();
            if (column == 2) {
                if (top < height)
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
        if (!PrintAllNotes || CurrentCount > 1)
            mPrinter->newPage();
        PrintNote(child);
    }
}

void PrintingPromptW::UpdateProgress()
{
    if (PrintSubNotes) {
        ProgressBar1->setRange(0, 1000);
        ProgressBar1->setValue(NumNotes > 0 ? int(std::lround(double(CurrentCount) / NumNotes * 1000)) : 0);
    } else {
        ProgressBar1->setRange(0, 0);
    }
    ProgressBar1->show();
    ProgressBar1->repaint();
    ProgressShown.append(ProgressBar1->value());
}
