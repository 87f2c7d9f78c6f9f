// The control's life, its model objects, its settings and its reaction to
// the messages of its line table, highlighter and completion popup.
#include "editor/widgets/codeeditfield.h"

#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "editor/paintercanvas.h"
#include "editor/textline.h"
#include "editor/undomanager.h"
#include "editor/widgets/caretblinker.h"
#include "editor/widgets/clipboardtext.h"
#include "editor/widgets/suggestionwindow.h"
#include "platform/dictionary.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <cmath>

// The model objects hold their field weakly through this small object, so
// an undo action or the highlighter outliving the field does nothing.
class CodeEditField::Link : public HighlighterOwner, public UndoTarget
{
public:
    explicit Link(CodeEditField *field) : mField(field) {}
    bool EnableLineFoldings() const override { return mField->EnableLineFoldings(); }
    void InvalidateLine(int index) override { mField->InvalidateLine(index); }
    void SliceDone() override { mField->sliceDone(); }
    TextMeasure *textMeasure() override { return &mField->tmpPicture(); }
    bool showsLineEnds() const override { return mField->DisplayInvisibleCharacters(); }
    void Insert(int offset, const QString &text) override { mField->Insert(offset, text); }
    void Remove(int offset, int length, bool moveCaretBack) override { mField->Remove(offset, length, moveCaretBack); }
    void Replace(int offset, int length, const QString &text, int eventID) override
    {
        mField->Replace(offset, length, text, eventID);
    }
    int TextLength() const override { return mField->TextLength(); }
    int CaretPos() const override { return mField->CaretPos(); }
    void setSelStart(int offset) override { mField->setSelStart(offset); }

private:
    CodeEditField *mField;
};

namespace {

// Set by gotFocus() and left as it is by lostFocus(), so it names the field that had focus last.
// As a QPointer it turns null when that field is destroyed.
QPointer<CodeEditField> &focusedSlot()
{
    static QPointer<CodeEditField> slot;
    return slot;
}

QPointer<CodeEditField> &dragSourceSlot()
{
    static QPointer<CodeEditField> slot;
    return slot;
}

// An empty name counts as System, and a size of 0 or less keeps the chosen font's own size.
QFont namedFont(const QString &name, int size)
{
    QFont font;
    if (name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 || name.isEmpty())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else if (name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0)
        font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    else
        font = QFont(name);
    if (size > 0)
        font.setPointSize(size);
    return font;
}

} // namespace

CodeEditField::CodeEditField(QWidget *parent) : QWidget(parent), mLink(std::make_shared<Link>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    ClipboardText::onChange(this, [this] { followEditItems(); });
}

CodeEditField::~CodeEditField()
{
    // Unregistered first, so that messages the model objects send while they are torn down no
    // longer reach a half-destroyed field. The highlighter is stopped before it is released, and
    // Close runs last, when the line table, highlighter and blinker are already gone.
    MessageCenter::unregisterReceiver(this);
    if (mHighlighter && mHighlighter->isRunning())
        mHighlighter->Kill();
    mHighlighter.reset();
    mCaretBlinker.reset();
    mLines.reset();
    releaseSuggestionWindow();
    if (focusedSlot() == this)
        focusedSlot() = nullptr;
    if (dragSourceSlot() == this)
        dragSourceSlot() = nullptr;
    mLink.reset();
    if (Close)
        Close();
}

std::weak_ptr<UndoTarget> CodeEditField::undoTarget() const
{
    return std::static_pointer_cast<UndoTarget>(mLink);
}

// --- Model objects, made on first use ---------------------------------------

std::shared_ptr<GapBuffer> CodeEditField::TextStorage()
{
    if (!mTextStorage) {
        mTextStorage = std::make_shared<GapBuffer>();
        // The blinker is made with the storage, so ensureBlinker() gets one by asking for the
        // storage, and enableBlinker() then uses mCaretBlinker without a check.
        mCaretBlinker = std::make_unique<CaretBlinker>(this);
    }
    return mTextStorage;
}

std::shared_ptr<LineManager> CodeEditField::lines()
{
    if (!mLines) {
        const std::shared_ptr<GapBuffer> storage = TextStorage();
        mLines = std::make_shared<LineManager>(storage, mTabWidth);
        // mLines is set and registered before setText(), because receiveMessage() recognises the
        // table by comparing the sender with mLines, and because a nested call to lines() must get
        // this table instead of building a second one.
        MessageCenter::registerForMessage(this, Variant(mLines));
        mLines->setText(storage->Length());
    }
    return mLines;
}

std::shared_ptr<LineHighlighter> CodeEditField::highlighter()
{
    if (!mHighlighter) {
        // Both sides share this one set: lineChanged() adds line numbers to it and the highlighter
        // is created with it, so it has to exist before create() is called.
        if (!mModifiedLines)
            mModifiedLines = std::make_shared<ChangedLines>();
        const std::shared_ptr<GapBuffer> storage = TextStorage();
        const std::shared_ptr<LineManager> table = lines();
        mHighlighter = LineHighlighter::create(mLink, mSyntaxDefinition, mModifiedLines, storage, table);
        MessageCenter::registerForMessage(this, Variant(mHighlighter));
    }
    return mHighlighter;
}

std::shared_ptr<UndoManager> CodeEditField::UndoMgr()
{
    if (!mUndoMgr)
        mUndoMgr = std::make_shared<UndoManager>();
    return mUndoMgr;
}

CharSelectionManager &CodeEditField::HighlightedRanges()
{
    if (!mHighlightedRanges)
        mHighlightedRanges = std::make_unique<CharSelectionManager>();
    return *mHighlightedRanges;
}

// --- Life ---------------------------------------------------------------

void CodeEditField::OpenControl()
{
    // Both showEvent() and an owner may call this, as CellCodeField does from its constructor; the
    // setup runs once. mIgnoreRepaint holds back Redraw() until the scroll ranges and the blinker
    // are set.
    if (mOpened)
        return;
    mOpened = true;
    mIgnoreRepaint = true;
    if (Open)
        Open();
    if (mTextFont.isEmpty())
        mTextFont = QStringLiteral("SmallSystem");
    setCursor(Qt::IBeamCursor);
    mCursorIsIbeam = true;
    CalculateMaxVerticalSB();
    CalculateMaxHorizontalSB();
    enableBlinker(mHasFocus && mSelLength == 0);
    mIgnoreRepaint = false;
    if (mTextSelectionColor == Color())
        setTextSelectionColor(Color());
}

void CodeEditField::showEvent(QShowEvent *event)
{
    OpenControl();
    QWidget::showEvent(event);
}

void CodeEditField::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    gotFocus();
}

void CodeEditField::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    lostFocus();
}

void CodeEditField::gotFocus()
{
    mHasFocus = true;
    if (GotFocus)
        GotFocus();
    enableBlinker(mSelLength == 0);
    Redraw(false);
    focusedSlot() = this;
    followEditItems();
}

void CodeEditField::lostFocus()
{
    // Edits made after the focus returns must not join the undo step of those before it, so the
    // current event id ends here.
    CurrentEventID = 0;
    mHasFocus = false;
    if (LostFocus)
        LostFocus();
    enableBlinker(false);
    Redraw(false);
}

bool CodeEditField::focusNextPrevChild(bool)
{
    // Tab is a character of the text, never a move to the next control.
    return false;
}

void CodeEditField::ensureBlinker()
{
    TextStorage();
}

void CodeEditField::enableBlinker(bool on)
{
    ensureBlinker();
    mCaretBlinker->setMode(on ? 2 : 0);
    mCaretState = on;
}

void CodeEditField::Redraw(bool caretOnly)
{
    if (mIgnoreRepaint || !isVisible())
        return;
    int top = mScrollPosition;
    if (mEnableLineFoldings)
        top = lines()->getNumberOfLinesNeededToView(top);
    if (caretOnly && (mCaretLine < top || top + mLinesOnScreen < mCaretLine))
        return;
    // repaint() paints at once and must not be called from inside a paint, so a redraw asked for
    // while painting is queued with update(). PaintsWithWindow queues as well, which lets several
    // changes in one turn share a paint.
    if (mPainting || PaintsWithWindow)
        update();
    else
        repaint();
}

void CodeEditField::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    DrawContents(g);
}

void CodeEditField::sliceDone()
{
    dropUndeclaredSymbols();
    // Rows coloured in this slice reach the screen now, not at the next blink;
    // the caret keeps its blink phase.
    if (mInvalidLines.empty() && !mFullRefresh)
        return;
    const int top = mEnableLineFoldings ? lines()->getNumberOfLinesNeededToView(mScrollPosition) : mScrollPosition;
    // The marks are sorted: the first at or below the top row decides.
    const auto firstMarked = mInvalidLines.lower_bound(top);
    // With top 100 and 40 rows in view, marks at 20 and 130 repaint because lower_bound(100) finds
    // 130, while marks at 20 and 200 do not. The mark of a full refresh is negative, where this
    // search misses it, hence the flag.
    const bool inView = mFullRefresh
        || (firstMarked != mInvalidLines.end() && *firstMarked <= top + std::max(mLinesOnScreen, MaxVisibleLines()));
    if (!inView)
        return;
    const bool phase = mCaretState;
    Redraw(false);
    mCaretState = phase;
}

// --- Measuring ---------------------------------------------------------------

QFont CodeEditField::textQFont() const
{
    return namedFont(mTextFont, mTextSize);
}

QFont CodeEditField::lineNumbersQFont() const
{
    QFont font = namedFont(mLineNumbersTextFont, mLineNumbersTextSize);
    font.setBold(true);
    return font;
}

PainterCanvas &CodeEditField::tmpPicture()
{
    const QString key = mTextFont + QLatin1Char('/') + QString::number(mTextSize);
    // The canvas is kept until the font's name or size changes. The old one goes before the new
    // one is made, as both use mTmpImage and a QImage takes one active QPainter at a time.
    if (!mTmpCanvas || key != mTmpFontKey) {
        mTmpCanvas.reset();
        if (mTmpImage.isNull())
            mTmpImage = QImage(2, 2, QImage::Format_RGB32);
        mTmpCanvas = std::make_unique<PainterCanvas>(mTmpImage, textQFont());
        mTmpFontKey = key;
    }
    return *mTmpCanvas;
}

int CodeEditField::TextHeight()
{
    // 0 means not measured yet. The fraction is cut off and one pixel added, so a font 15.8 high
    // gives rows of 16, and MaxVisibleLines() has a divisor of at least 1.
    if (mTextHeight == 0)
        mTextHeight = int(tmpPicture().textHeight());
    return mTextHeight + 1;
}

int CodeEditField::MaxVisibleLines()
{
    // Whole rows that fit, but no more than the text has: 410 pixels at 16 a row give 25, or 10
    // for a text of 10 lines.
    return int(std::min(double(height()) / TextHeight(), double(LineCount())));
}

int CodeEditField::LineNumOffset()
{
    if (!mDisplayLineNumbers)
        return 0;
    // 0 means the width has to be worked out again. The line count itself is measured as the
    // widest number to draw; going from 999 lines to 1000 needs a wider column, so
    // lineCountChanged() puts the 0 back.
    if (mLineNumOffset == 0) {
        QImage probe(2, 2, QImage::Format_RGB32);
        const QFontMetricsF metrics(lineNumbersQFont(), &probe);
        mLineNumOffset = int(metrics.horizontalAdvance(QString::number(LineCount())) + 10);
        if (mEnableLineFoldings)
            mLineNumOffset += BlockStartImage().width() + 2;
    }
    return mLineNumOffset;
}

int CodeEditField::FoldingOffset()
{
    return mEnableLineFoldings ? BlockStartImage().width() + 2 : 0;
}

// --- Settings ------------------------------------------------------------------

void CodeEditField::setLook(Color &slot, Color value, bool invalidate)
{
    slot = value;
    if (invalidate)
        InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setSwitch(bool &slot, bool value, bool resetColumn)
{
    slot = value;
    if (resetColumn)
        updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setTextSelectionColor(Color c)
{
    mTextSelectionColor = c;
    if (c == Color())
        mTextSelectionColor = Color::fromQColor(QApplication::palette().color(QPalette::Highlight));
}

void CodeEditField::setTextFont(const QString &name)
{
    if (name.compare(mTextFont, Qt::CaseInsensitive) == 0)
        return;
    mTextFont = name;
    // Cleared before the scroll ranges are worked out: MaxVisibleLines() divides by TextHeight(),
    // which measures the new font only when this is 0.
    mTextHeight = 0;
    InvalidateAllLines();
    CalculateMaxHorizontalSB();
    CalculateMaxVerticalSB();
    Redraw(false);
}

void CodeEditField::setTextSize(int size)
{
    if (size == mTextSize)
        return;
    mTextSize = size;
    mTextHeight = 0;
    CalculateMaxHorizontalSB();
    CalculateMaxVerticalSB();
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setLineNumbersTextFont(const QString &name)
{
    mLineNumbersTextFont = name;
    mLineNumOffset = 0;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setLineNumbersTextSize(int size)
{
    mLineNumbersTextSize = size;
    mLineNumOffset = 0;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setDisplayRightMarginMarker(bool on)
{
    mDisplayRightMarginMarker = on;
    Redraw(false);
}

int CodeEditField::RightMarginAtPixel()
{
    if (mRightMargin == 0) {
        // The printable width of a default page, in points.
        const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
        // One inch, 72 points, comes off each side: A4 is 595 points wide and leaves 451, US
        // Letter is 612 and leaves 468. The result is kept until setRightMarginAtPixel() changes
        // it; setting 0 brings this default back.
        const QPageLayout layout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(72, 72, 72, 72), QPageLayout::Point);
        mRightMargin = int(layout.paintRect(QPageLayout::Point).width());
    }
    return mRightMargin;
}

void CodeEditField::setRightMarginAtPixel(int value)
{
    mRightMargin = value;
    Redraw(false);
}

void CodeEditField::setLeftMarginOffset(int value)
{
    mLeftMarginOffset = value;
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setTabWidth(int value)
{
    // 0 and negative widths become 1. The member is set before lines() is called because a table
    // built by that call takes its tab width from it.
    mTabWidth = std::max(value, 1);
    lines()->setTabWidth(mTabWidth);
    updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setEnableLineFoldings(bool on)
{
    // Unfolded while the switch is still on, so that no line stays hidden once Redraw() and
    // verticalLimit() stop reckoning with hidden lines.
    if (mEnableLineFoldings && !on)
        lines()->unfoldAll();
    mEnableLineFoldings = on;
    mLineNumOffset = 0;
    updateDesiredColumn(-1);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::setSyntaxDefinition(const HighlightDefinitionPtr &definition)
{
    mSyntaxDefinition = definition;
    lines()->unfoldAll();
    InvalidateAllLines();
    mDocumentSymbols.clear();
    const std::shared_ptr<LineHighlighter> h = highlighter();
    // Highlight() does not start a highlighter that is already running, so a pass under the old
    // definition is stopped before the swap and a new one started once the lines are marked as
    // changed.
    if (h->isRunning())
        h->Kill();
    h->definition = definition;
    lines()->MarkAllLinesAsChanged();
    Highlight();
    if (!definition && HighlightingComplete)
        HighlightingComplete();
}

QString CodeEditField::Stats() const
{
    const QString storage = mTextStorage ? mTextStorage->Stats() : QString();
    return QStringLiteral("keyDown: 0 redraw: 0 %1").arg(storage);
}

// --- Shared values -----------------------------------------------------------

CodeEditField *CodeEditField::CurrentFocusedField()
{
    return focusedSlot();
}

CodeEditField *CodeEditField::DragSource()
{
    return dragSourceSlot();
}

void CodeEditField::setDragSource(CodeEditField *field)
{
    dragSourceSlot() = field;
}

// --- Messages of the model --------------------------------------------------

void CodeEditField::receiveMessage(Message &message)
{
    // Info(1) is the message code, and its meaning depends on the sender, so the sender is matched
    // first: code 1 is a changed line count from the line table, a cancelled completion from the
    // popup and a coloured line from the highlighter.
    const int code = message.Info(1).toInteger();
    const Object *sender = message.Sender().get();
    if (!sender)
        return;
    if (mLines && sender == mLines.get()) {
        switch (code) {
        case 1:
            lineCountChanged(message.Info(2).toInteger() - message.Info(3).toInteger());
            break;
        case 2: {
            const int first = message.Info(2).toInteger();
            const Variant count = message.Info(4);
            // The message has two shapes: without Info(4) it is about one line, whose TextLine is
            // in Info(3); otherwise Info(4) counts the changed lines from first on.
            if (count.isNil())
                lineChanged(first, message.Info(3).as<TextLine>());
            else
                linesChanged(first, count.toInteger());
            break;
        }
        case 3:
            maxLineLengthChanged(message.Info(2).toInteger());
            break;
        case 4:
            if (const DictionaryPtr names = message.Info(2).as<Dictionary>())
                LineSymbolsRemoved(names->keys());
            break;
        default:
            break;
        }
    } else if (mSuggestionWindow && sender == static_cast<const Object *>(mSuggestionWindow.get())) {
        switch (code) {
        case 1:
            AutocompleteCancelled(message.Info(2).toBoolean());
            break;
        case 2:
            // The popup's question is answered inside the same message: the options are added as
            // its Info(3), which is why the message is taken by non-const reference.
            message.addInfo(3, Variant(mCurrentAutocompleteOptions));
            break;
        case 3:
            HandleKeyDown(message.Info(2).toString());
            break;
        case 4:
            AutocompleteOptionSelected(message.Info(2).toString());
            break;
        default:
            break;
        }
    } else if (mHighlighter && sender == mHighlighter.get()) {
        if (code == 0 && HighlightingComplete)
            HighlightingComplete();
        else if (code == 1)
            LineHighlighted(message.Info(2).toInteger());
    }
}

void CodeEditField::lineCountChanged(int)
{
    mLineNumOffset = 0;
    if (LineCountChanged)
        LineCountChanged(mLines->Count());
    CalculateMaxVerticalSB();
    InvalidateAllLines();
}

void CodeEditField::lineChanged(int line, const TextLinePtr &textLine)
{
    // With a definition set, the line is just queued for the highlighter and neither cut nor
    // marked for repainting here. textLine may be null on this path, as it is when linesChanged()
    // calls for each line of a range.
    if (mSyntaxDefinition) {
        if (!mModifiedLines)
            mModifiedLines = std::make_shared<ChangedLines>();
        // Lines mostly come in rising order: the hint makes each insert constant time.
        mModifiedLines->emplace_hint(mModifiedLines->end(), line);
        return;
    }
    // An uncoloured long line stays uncut, measured and drawn from its
    // characters: cutting a pasted line of megabytes into segments held the
    // window for a second and took hundreds of megabytes.
    if (textLine && !textLine->unparsedLongLine()) {
        // A step undone or redone edits a line again and again (the undo of
        // a thousand keys typed into a paragraph of 6,000 characters cut it
        // into words a thousand times, some 100 ms): it is cut once, when
        // next drawn or measured.
        if (mReplayed)
            textLine->forgetWords();
        else
            textLine->Highlight(nullptr, *TextStorage(), nullptr, mTextColor);
    }
    InvalidateLine(line);
}

void CodeEditField::linesChanged(int first, int count)
{
    if (mSyntaxDefinition) {
        for (int i = first; i < first + count; ++i)
            lineChanged(i, nullptr);
        return;
    }
    // Lines made together are new and uncut: each is cut when it is first
    // drawn or measured. Cutting all of them at once held the window for
    // seconds on a paste of 200,000 short lines and kept a segment for
    // every word.
    if (count > kManyChangedLines) {
        InvalidateAllLines();
        return;
    }
    for (int i = first; i < first + count; ++i)
        InvalidateLine(i);
}

void CodeEditField::InvalidateLine(int line)
{
    // A negative line asks for a full refresh. It also enters the set, where it sorts before the
    // real rows, so sliceDone() relies on the flag and not on finding the mark.
    if (line < 0)
        mFullRefresh = true;
    mInvalidLines.insert(line);
}

void CodeEditField::Highlight()
{
    const std::shared_ptr<LineHighlighter> h = highlighter();
    if (!h->isRunning())
        h->Run();
}

void CodeEditField::ReHighlight()
{
    lines()->MarkAllLinesAsChanged();
    Highlight();
}

void CodeEditField::HandleTextChanged()
{
    if (ClearHighlightedRangesOnTextChange)
        ClearHighlightedCharacterRanges();
    // Called through a copy, so the callable lives on even if the handler replaces TextChanged or
    // deletes the field. Nothing after the call may touch the field.
    if (const auto changed = TextChanged)
        changed();
}

void CodeEditField::HighlightCharacterRange(int offset, int length, Color color, bool rounded)
{
    if (offset < 0 || length <= 0 || offset >= TextLength())
        return;
    // Cut to the text's end: in a text of 100 characters, offset 95 with length 20 becomes length
    // 5. Subtracting from TextLength() also keeps a huge length from overflowing, as offset +
    // length could before the cut.
    length = std::min(length, TextLength() - offset);
    auto range = std::make_shared<CharSelection>();
    range->offset = offset;
    range->setLength(length);
    range->StartLine = lines()->getLineNumberForOffset(offset, 0);
    range->EndLine = lines()->getLineNumberForOffset(offset + length, 0);
    range->SelectionColor = color;
    range->Rounded = rounded;
    range->LosesFocus = false;
    const CharSelectionPtr added = HighlightedRanges().AddSelection(range);
    if (!added)
        return;
    // The rows marked are those of the selection AddSelection() returned, not of the range passed
    // in. There is no Redraw() here, so the marks wait for the next paint.
    for (int i = added->StartLine; i <= added->EndLine; ++i)
        InvalidateLine(i);
}

void CodeEditField::ClearHighlightedCharacterRanges()
{
    // HandleTextChanged() can come here after each edit; without ranges, leaving early avoids
    // marking the whole text for repainting each time.
    if (HighlightedRanges().SelectionCount() == 0)
        return;
    HighlightedRanges().Clear();
    InvalidateAllLines();
}

void CodeEditField::ClearDirtyLines()
{
    lines()->clearDirtyLines();
    InvalidateAllLines();
    Redraw(false);
}

// --- Scroll ranges -----------------------------------------------------------

int CodeEditField::verticalLimit()
{
    // The last scroll position that still fills the view: 100 lines with 30 in view give 70, and
    // 20 lines hidden by folds bring it down to 50.
    int limit = LineCount() - MaxVisibleLines();
    if (mEnableLineFoldings)
        limit -= lines()->invisibleLines();
    return limit;
}

void CodeEditField::CalculateMaxVerticalSB()
{
    if (!mVerticalSB)
        return;
    mVerticalSB->setMaximum(verticalLimit());
    // One row less than fits, so a page step keeps a row of the old view on screen; with no row in
    // view it stays at 0.
    mVerticalSB->setPageStep(std::max(MaxVisibleLines() - 1, 0));
}

void CodeEditField::CalculateMaxHorizontalSB()
{
    if (!mHorizontalSB)
        return;
    // The full width to scroll over: a longest line of 900 pixels, a number column of 40 and a
    // margin of 60 make 1000, so a field 600 wide gets a maximum of 400 and a page step of 600.
    // Text that fits disables the bar and sets its range to 0.
    const int c = int(mLastLongestLinePixels + LineNumOffset() + RightScrollMargin);
    if (c - width() <= 0) {
        mHorizontalSB->setEnabled(false);
        mHorizontalSB->setMaximum(0);
        mHorizontalSB->setPageStep(0);
    } else {
        mHorizontalSB->setEnabled(true);
        mHorizontalSB->setMaximum(c - width());
        mHorizontalSB->setPageStep(width());
    }
    mHorizontalSB->setSingleStep(8);
}

void CodeEditField::SetScrollbars(QScrollBar *horizontal, QScrollBar *vertical)
{
    mHorizontalSB = horizontal;
    mVerticalSB = vertical;
    CalculateMaxVerticalSB();
    CalculateMaxHorizontalSB();
}
