/*
 * Builds the script pane in code: the toolbar on top, the code field with its scroll bars on the
 * left, the error list and error text on the right, and two splitters to share out the room. The
 * constructor creates and places the controls before it connects them; the field and the splitters
 * finish their set-up in their open handlers. Edited text goes to the script through the text
 * copy, or at the latest in the destructor, which looks at mTextChanged. A resize first lets the
 * controls follow the pane's edges and then lets the splitters adjust.
 */
#include "editor/script/scripteditor_container.h"

#include "core/xmlpreferences.h"
#include "editor/autocompleteoptions.h"
#include "editor/patrie.h"
#include "editor/script/scripttextcopy.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/editfieldcontrols.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptrunner.h"
#include "ui/controls/fittingfont.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_listbox.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/splitter/widgetcontrol.h"
#include "ui/tableeditor/edgelocks.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace {

// The size the places in CreateControls are laid out for, without the toolbar, whose height is
// added to it.
const QSize kDesignSize(700, 500);
const int kLargestFontSize = 144;
// How long typing rests before the script takes the edited text unasked.
const int kTypingPauseMs = 400;

QFont sizedSystemFont(QFontDatabase::SystemFont which, int size)
{
    QFont font = QFontDatabase::systemFont(which);
    // A size of 0 or less keeps the system's own size.
    if (size > 0)
        font.setPointSize(size);
    return font;
}

// The editor settings the Options menu offers, in the menu's order.
struct EditorSwitch {
    const char *key;
    bool fallback;
};
// ScriptEF_Open reads these by position, 0 to 5, so moving an entry means changing the indexes
// there as well.
const EditorSwitch kSwitches[] = {
    {"ScriptEditorShowInvisibleChar", false},       {"ScriptEditorAutoCloseBrackets", true},
    {"ScriptEditorAutoIndentLines", true},          {"ScriptEditorHighlightMatchingBracket", true},
    {"ScriptEditorShowDirtyLines", true},           {"ScriptEditorShowLineFolding", true},
};

// The one-line result over the error list: a text wider than the column
// ends in "…" rather than losing both ends to the centring; the whole text
// is its tip.
class MessageLine : public QLabel
{
public:
    explicit MessageLine(QWidget *parent) : QLabel(parent)
    {
        const QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        setFont(small);
        // Taken from QFontInfo because a font sized in pixels reports a point size of -1. Each fit
        // is given this size rather than the current one, which an earlier fit may have reduced.
        mDesignPoints = QFontInfo(small).pointSizeF();
    }
    // The result is shown whole: in a smaller font where it does not fit.
    void Show(const QString &result)
    {
        // The text is set before fitting, as the fit depends on how wide it is.
        setText(result);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    // QLabel's own painting is left out: it would draw the uncut text as well.
    void paintEvent(QPaintEvent *) override
    {
        // Cut only in a window too narrow for the smallest font.
        QPainter g(this);
        g.setFont(font());
        g.setPen(palette().color(QPalette::WindowText));
        g.drawText(contentsRect(), int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
    bool event(QEvent *event) override
    {
        // The tip is set just before QLabel handles the event, so it shows the text of that
        // moment.
        if (event->type() == QEvent::ToolTip)
            setToolTip(text());
        return QLabel::event(event);
    }

private:
    void fit() { FittingFont::Fit(this, mDesignPoints, kSmallestResultPoints); }

    static constexpr double kSmallestResultPoints = 6;
    double mDesignPoints = 9;
};

} // namespace

void ScriptEditor_Container::ShowResultLine(const QString &result)
{
    // The cast holds because CreateControls makes MessageST a MessageLine, a type known only in
    // this file.
    static_cast<MessageLine *>(MessageST)->Show(result);
}

ScriptEditor_Container::ScriptEditor_Container(QWidget *parent) : BaseContainerClass(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    mEditorChangesTimer = new QTimer(this);
    mEditorChangesTimer->setSingleShot(true);
    // With no delay the timer fires when the event loop is next free, so several starts before
    // that give one call of showSelectionChange.
    mEditorChangesTimer->setInterval(0);
    connect(mEditorChangesTimer, &QTimer::timeout, this, &ScriptEditor_Container::showSelectionChange);
    mTypingPauseTimer = new QTimer(this);
    mTypingPauseTimer->setSingleShot(true);
    mTypingPauseTimer->setInterval(kTypingPauseMs);
    connect(mTypingPauseTimer, &QTimer::timeout, this, &ScriptEditor_Container::takeTextAtRest);
    mRestCopy = new ScriptTextCopy(this, [this](const QString &text) {
        // Cleared here so that the destructor does not hand the same text over again. Without a
        // script the text goes nowhere, but the flag is cleared too.
        mTextChanged = false;
        if (mScriptData)
            mScriptData->setMScriptText(text);
    });
    // The controls must exist before they are connected, and their first values are set while no
    // handler of the pane listens.
    CreateControls();
    ConnectControls();
}

ScriptEditor_Container::~ScriptEditor_Container()
{
    // The script outlives the pane: it keeps the last edit. The controls go
    // after this part of the pane: what they raise then reaches it no more.
    if (mTextChanged && mScriptData)
        mScriptData->setMScriptText(ScriptEF->Text());
    ScriptEF->SelChanged = nullptr;
    ScriptEF->TextChanged = nullptr;
    ScriptEF->HighlightingComplete = nullptr;
    plainSaveTexts();
}

void ScriptEditor_Container::CreateControls()
{
    // The toolbar goes across the top; the controls sit below it at their design places.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setFocusPolicy(Qt::NoFocus);
    // Runs before the height is read: whatever it puts on the bar counts in sizeHint, and that
    // height moves down each control placed below.
    ToolBar1_Open();
    const int top = ToolBar1->sizeHint().height();
    ToolBar1->setGeometry(0, 0, kDesignSize.width(), top);
    resize(kDesignSize.width(), kDesignSize.height() + top);
    // Design places count from the toolbar's lower edge: with a bar 50 high, the code field at y
    // 16 goes to 66. Its height of 468 ends at 484, where the horizontal bar takes the last 16 of
    // the 500.
    const auto at = [top](int x, int y, int w, int h) { return QRect(x, y + top, w, h); };

    ScriptEF = new CodeEditField(this);
    ScriptEF->setTextFont(QStringLiteral("System"));
    ScriptEF->setTextSize(0);
    ScriptEF->setBackColor(Color::fromRgb(0xFFFFFF));
    ScriptEF->setTextColor(Color::fromRgb(0x000000));
    ScriptEF->setCaretColor(Color::fromRgb(0x000000));
    ScriptEF->setBorder(false);
    ScriptEF->setBorderColor(Color::fromRgb(0x888888));
    ScriptEF->setGutterBackgroundColor(Color::fromRgb(0xEEEEEE));
    ScriptEF->setGutterSeparationLineColor(Color::fromRgb(0x888888));
    ScriptEF->setLineNumbersColor(Color::fromRgb(0x888888));
    ScriptEF->setLineNumbersTextFont(QStringLiteral("System"));
    ScriptEF->setLineNumbersTextSize(9);
    ScriptEF->setDirtyLinesColor(Color::fromRgb(0xFF9999));
    ScriptEF->setDisplayLineNumbers(true);
    ScriptEF->setLeftMarginOffset(4);
    ScriptEF->setThickInsertionPoint(true);
    ScriptEF->BracketHighlightColor = Color::fromRgb(0xFFFF00);
    ScriptEF->AutocompleteAppliesStandardCase = true;
    ScriptEF->ClearHighlightedRangesOnTextChange = true;
    ScriptEF->HighlightMatchingBracketsMode = 0;
    ScriptEF->RightScrollMargin = 150;
    EdgeLocks::Place(ScriptEF, at(0, 16, 420, 468), true, true, true, true);

    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    HorizScrollBar = new QScrollBar(Qt::Horizontal, this);
    // The empty range leaves nothing to scroll until the field is given the bars in ScriptEF_Open.
    for (QScrollBar *bar : {VertScrollBar, HorizScrollBar}) {
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setPageStep(20);
        bar->setTracking(true);
    }
    // The bar runs the full 484 down to the pane's bottom and so takes the corner below the field.
    // It ends at x 436, which leaves 3 pixels before the splitter at 439.
    EdgeLocks::Place(VertScrollBar, at(420, 16, 16, 484), false, true, true, true);
    EdgeLocks::Place(HorizScrollBar, at(0, 484, 420, 16), true, false, true, true);

    EditFieldControls1 = new EditFieldControls(this);
    EdgeLocks::Place(EditFieldControls1, at(0, 0, 436, 16), true, true, true, false);

    VertSplitter = new SmartSplitterWidget(this);
    VertSplitter->setOwnerWidget(this);
    EdgeLocks::Place(VertSplitter, at(439, 0, 12, 500), false, true, true, true);

    ErrorListLB = new VL_ListBox(this);
    ErrorListLB->setColumnCount(1);
    ErrorListLB->setHeaderLabels({QStringLiteral("Error List")});
    ErrorListLB->setHeaderHidden(false);
    ErrorListLB->setFont(sizedSystemFont(QFontDatabase::GeneralFont, 10));
    ErrorListLB->setSelectionMode(QAbstractItemView::SingleSelection);
    ErrorListLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ErrorListLB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ErrorListLB->setDragEnabled(false);
    ErrorListLB->Show_Delete = false;
    EdgeLocks::Place(ErrorListLB, at(454, 16, 230, 248), false, true, true, true);

    HorizSplitter = new SmartSplitterWidget(this);
    HorizSplitter->setOwnerWidget(this);
    EdgeLocks::Place(HorizSplitter, at(454, 267, 230, 12), false, false, true, true);

    ErrorEF = new SelectAllEditField(this);
    ErrorEF->setStyled(false);
    ErrorEF->setAllowUndo(false);
    // The pane shows the last check's errors here; they are no part of the
    // script, so a check or a run leaves the window unmarked.
    ErrorEF->AllowModifiedFlagging = false;
    ErrorEF->setReadOnly(true);
    ErrorEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ErrorEF->setFont(sizedSystemFont(QFontDatabase::GeneralFont, 10));
    // Background and text are set together: with only one fixed, a dark system theme could put
    // light text on white.
    QPalette palette = ErrorEF->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    ErrorEF->setPalette(palette);
    EdgeLocks::Place(ErrorEF, at(454, 282, 230, 202), false, false, true, true);

    MessageST = new MessageLine(this);
    MessageST->setAlignment(Qt::AlignCenter);
    // The design's -1 would tuck the line under the toolbar; it starts at the toolbar's edge.
    EdgeLocks::Place(MessageST, at(454, 0, 230, 16), false, true, true, false);

    EdgeLocks::Place(ToolBar1, QRect(0, 0, kDesignSize.width(), top), true, true, true, false);
    // The size the places above hold for, from which resizeEvent measures. Qt holds back the
    // resize event of a hidden widget until it is shown, so this must be recorded after placing,
    // not in the first event.
    mLaidOutSize = size();
    // Each call puts the second widget right after the first, so the pairs have to follow the
    // order of the chain: code field, scroll bars, error list, error text.
    QWidget::setTabOrder(ScriptEF, VertScrollBar);
    QWidget::setTabOrder(VertScrollBar, HorizScrollBar);
    QWidget::setTabOrder(HorizScrollBar, ErrorListLB);
    QWidget::setTabOrder(ErrorListLB, ErrorEF);

    SmartSplitter &vertical = VertSplitter->splitter();
    vertical.MinLimitOffset = 220;
    vertical.MaxLimitOffset = 100;
    vertical.StopAtMinOffset = true;
    vertical.StopAtMaxOffset = false;
    SmartSplitter &horizontal = HorizSplitter->splitter();
    horizontal.StopAtMinOffset = false;
    horizontal.StopAtMaxOffset = false;
}

void ScriptEditor_Container::ConnectControls()
{
    // The field and the symbol controls call plain function members, the other controls use Qt
    // signals. The lambdas hold this pane, which is why the destructor empties those of the field
    // that could still be called while it goes.
    ScriptEF->Open = [this] { ScriptEF_Open(); };
    ScriptEF->HighlightingComplete = [this] { ScriptEF_HighlightingComplete(); };
    ScriptEF->ShouldTriggerAutocomplete = [this](const QString &key, bool options) {
        return ScriptEF_ShouldTriggerAutocomplete(key, options);
    };
    ScriptEF->SelChanged = [this](int line, int column, int length) { ScriptEF_SelChanged(line, column, length); };
    ScriptEF->TextChanged = [this] { ScriptEF_TextChanged(); };
    ScriptEF->AutocompleteOptionsForPrefix = [this](const QString &prefix) {
        return ScriptEF_AutocompleteOptionsForPrefix(prefix);
    };
    // These carry a bar's movement to the field; the field gets to know the bars themselves in
    // ScriptEF_Open.
    connect(VertScrollBar, &QScrollBar::valueChanged, this, [this](int value) { ScriptEF->setScrollPosition(value); });
    connect(HorizScrollBar, &QScrollBar::valueChanged, this, [this](int value) { ScriptEF->setScrollPositionX(value); });
    EditFieldControls1->GetSymbols = [this] { return EditFieldControls1_GetSymbols(); };
    EditFieldControls1->SymbolSelected = [this](const DocumentSymbolPtr &symbol) {
        EditFieldControls1_SymbolSelected(symbol);
    };
    // Splitters are completed only once opened, when the neighbours they attach to are already in
    // place.
    connect(VertSplitter, &SmartSplitterWidget::opened, this, &ScriptEditor_Container::VertSplitter_Open);
    connect(HorizSplitter, &SmartSplitterWidget::opened, this, &ScriptEditor_Container::HorizSplitter_Open);
    connect(ErrorListLB, &VL_ListBox::Change, this, &ScriptEditor_Container::ErrorListLB_Change);
}

void ScriptEditor_Container::ScriptEF_Open()
{
    // The horizontal bar comes first; both have the same type, so a swap would still compile.
    ScriptEF->SetScrollbars(HorizScrollBar, VertScrollBar);
    ScriptEF->setDisplayInvisibleCharacters(XMLPreferences::GetPrefBoolean(kSwitches[0].key, kSwitches[0].fallback));
    ScriptEF->AutoCloseBrackets = XMLPreferences::GetPrefBoolean(kSwitches[1].key, kSwitches[1].fallback);
    ScriptEF->AutoIndentNewLines = XMLPreferences::GetPrefBoolean(kSwitches[2].key, kSwitches[2].fallback);
    ScriptEF->HighlightMatchingBrackets = XMLPreferences::GetPrefBoolean(kSwitches[3].key, kSwitches[3].fallback);
    ScriptEF->setDisplayDirtyLines(XMLPreferences::GetPrefBoolean(kSwitches[4].key, kSwitches[4].fallback));
    ScriptEF->setEnableLineFoldings(XMLPreferences::GetPrefBoolean(kSwitches[5].key, kSwitches[5].fallback));
    ScriptEF->setSyntaxDefinition(LoadSyntaxDefinition());
    ScriptEF->EnableAutocomplete = true;
    // A size written by hand beyond any readable one would make every paint
    // crawl: it counts as the default.
    const int size = XMLPreferences::GetPrefInteger(QStringLiteral("ScriptEditorFontSize"), 0);
    // Sizes 0 to 144 are used as they are; 145 or -3 becomes 0.
    ScriptEF->setTextSize(size >= 0 && size <= kLargestFontSize ? size : 0);
    // Comes last, so that lines marked as changed during the set-up above do not show as edits.
    ScriptEF->ClearDirtyLines();
}

void ScriptEditor_Container::VertSplitter_Open()
{
    SmartSplitter &bar = VertSplitter->splitter();
    bar.showWarningsDialogs = false;
    bar.setHandleType(3);
    bar.handleCount = 5;
    // Has to come before the settings below: MessageST is not attached by name, so its resizing
    // relies on having been picked up here.
    bar.attachNearbyControls();
    const auto controls = SplitterWindow::of(this);
    bar.attach(controls->controlFor(ScriptEF));
    const auto vertical = controls->controlFor(VertScrollBar);
    bar.attach(vertical);
    // The scroll bar moves with the splitter but keeps its width of 16; the code field beside it
    // takes up the difference.
    bar.setAttachedControlShouldMove(vertical.get(), true);
    bar.setAttachedControlShouldResize(vertical.get(), false);
    bar.setAttachedControlShouldResize(controls->controlFor(MessageST).get(), true);
    bar.attach(controls->controlFor(HorizScrollBar));
}

void ScriptEditor_Container::HorizSplitter_Open()
{
    SmartSplitter &bar = HorizSplitter->splitter();
    bar.setHandleType(3);
    bar.handleCount = 5;
}

void ScriptEditor_Container::resizeEvent(QResizeEvent *event)
{
    BaseContainerClass::resizeEvent(event);
    // Only the change since the last layout is passed on: from 700 by 550 to 800 by 600 it is 100
    // and 50. The new size is stored afterwards, or the next resize would apply the same growth
    // again.
    if (mLaidOutSize.isValid())
        EdgeLocks::Follow(this, size() - mLaidOutSize);
    mLaidOutSize = size();
    // A resize can arrive before a splitter has opened, so each is asked only once initialized,
    // and after the controls have moved, since it works from their new places.
    if (VertSplitter->splitter().initialized())
        VertSplitter->splitter().behave();
    if (HorizSplitter->splitter().initialized())
        HorizSplitter->splitter().behave();
}

void ScriptEditor_Container::paintEvent(QPaintEvent *event)
{
    BaseContainerClass::paintEvent(event);
    QPainter g(this);
    g.setPen(QColor(0x88, 0x88, 0x88));
    // The line stands just right of the vertical scroll bar, at x 436 in the design. It is worked
    // out from the bar at each paint, so it follows when the splitter moves the bar.
    const int x = VertScrollBar->x() + VertScrollBar->width();
    g.drawLine(x, ToolBar1->height(), x, height());
}

int ScriptEditor_Container::GetToolbarHeight()
{
    // The height given in CreateControls; the toolbar is not tied to the pane's bottom edge, so a
    // taller pane leaves it alone.
    return ToolBar1->height();
}
