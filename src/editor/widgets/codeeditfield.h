#pragma once
// The code editor control: a painted widget that keeps its own text storage
// and line table, colours lines through the idle highlighter, folds blocks,
// matches brackets, indents, completes words, groups undo by user action and
// moves text by drag and drop. Edits and model messages only mark rows; one
// paint pass repaints the marked rows into a retained back buffer. The host
// talks to it through its properties and methods and its 29 event members
// (an empty member is an unhandled event).
#include "editor/autocompleteoptions.h"
#include "editor/charselection.h"
#include "editor/datarange.h"
#include "editor/editormessage.h"
#include "editor/highlightdefinition.h"
#include "editor/linehighlighter.h"
#include "editor/replayedspans.h"
#include "editor/symbolsdefinition.h"
#include "editor/textsegment.h"
#include "editor/undoableactions.h"
#include "platform/color.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/pastewhole.h"

#include <QClipboard>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

class CaretBlinker;
class CodeEditFieldPrinter;
class FolderItem;
class GapBuffer;
class LineManager;
class PainterCanvas;
class QMenu;
class QMimeData;
class QPaintDevice;
class QPainter;
class QTimer;
class SuggestionWindow;
class TextLine;
class UndoManager;

using TextLinePtr = std::shared_ptr<TextLine>;

class CodeEditField : public QWidget, public MessageReceiver, public MenuHandler
{
public:
    explicit CodeEditField(QWidget *parent = nullptr);
    ~CodeEditField() override;

    // --- Events raised to the host ------------------------------------
    std::function<void()> Open;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void()> Close;
    std::function<void()> LostFocus;
    std::function<void()> GotFocus;
    std::function<void(int x, int y)> MouseMove;
    std::function<bool(const QString &key)> KeyDown;
    std::function<void(int line, int column, int length)> SelChanged;
    std::function<void(int count)> LineCountChanged;
    std::function<void(float width)> MaxLineLengthChanged;
    std::function<AutocompleteOptionsPtr(const QString &prefix)> AutocompleteOptionsForPrefix;
    std::function<void()> TextChanged;
    std::function<void(int x, int y)> MouseUp;
    std::function<bool(const QString &key, bool hasOptions)> ShouldTriggerAutocomplete;
    std::function<bool(QMenu *base, int x, int y)> ConstructContextualMenu;
    std::function<void()> HighlightingComplete;
    std::function<bool(int line, Color &color)> UseBackgroundColorForLine;
    std::function<void(int offset, const QString &text)> TextInserted;
    std::function<void(int offset, const QString &text)> TextRemoved;
    // Just before TextChanged after a typed, pasted or deleted change:
    // removed UTF-16 units at the character offset were replaced by
    // inserted. An Undo or Redo is told as one such change, over all the
    // text its edits touched.
    std::function<void(int offset, int removed, const QString &inserted)> TextEdited;
    std::function<void()> EnableMenuItems;
    std::function<void()> ScrollValuesChanged;
    std::function<void(QPainter &g)> PaintOver;
    std::function<void(int line, QPainter &g, int x, int y, int width, int height)> PaintBelowLine;
    std::function<void(int line, QPainter &g, int x, int y, int width, int height)> PaintAboveLine;
    std::function<void()> HorizontalScrollValueChanged;
    std::function<void()> VerticalScrollValueChanged;
    std::function<void(int line, int x, int y)> GutterClicked;
    std::function<QImage(int line)> UseBookmarkIconForLine;
    std::function<void(const QString &opener, int openerOffset, const QString &closer, int closerOffset)>
        BlockCharsMatched;

    // --- Life ----------------------------------------------------------
    // The opening: raises Open and applies the defaults the host left. Runs
    // once, at the first show or when called.
    void OpenControl();
    // Paints now unless repainting is suppressed; with caretOnly only when
    // the caret's line is on screen.
    void Redraw(bool caretOnly);
    bool IgnoreRepaint() const { return mIgnoreRepaint; }
    void setIgnoreRepaint(bool value) { mIgnoreRepaint = value; }

    // --- Text ------------------------------------------------------------
    QString Text() const;
    void setText(const QString &text);
    int TextLength() const;
    QString SelText() const;
    void setSelText(const QString &text);
    // The selection for the clipboard: all of the text is shared, not copied.
    QString copiedText();
    // While held, the copy of a long text loaded into a block of the field's
    // own waits: its owner is copying the same text, which the field then
    // takes instead through shareEqualText, so that the two copies are not
    // made at once with the text loaded still held.
    void holdOwnBlock(bool held);
    // The text loaded, unedited, replaced by same, a copy of it, shared;
    // false when the field was edited since or holds another text.
    bool shareEqualText(const QString &loaded, const QString &same);
    // Holds text no longer (GapBuffer::letGoOf).
    void letGoOf(const QString &text);
    // What the user selected, put where the middle button's paste takes it
    // from (X's selection), as the toolkit's fields do: at the end of a
    // selection by the mouse or the Shift keys, and at Select All.
    void offerSelection();
    // A paste's or a drop's text as this field takes it in.
    QString incomingText(const QString &text) const;
    // The text around the selection, for a paste from another program to be
    // put together with as it is read; none around a long text.
    std::optional<PasteWhole> pasteLandsIn() const;
    int SelStart() const { return mSelStart; }
    void setSelStart(int value);
    int SelLength() const { return mSelLength; }
    void setSelLength(int value);
    int CaretPos() const { return mCaretPos; }
    void setCaretPos(int value);
    int CaretLine() const { return mCaretLine; }
    int LineCount() const;
    QString GetLine(int line) const;

    void Replace(int offset, int length, const QString &text, int eventID);
    void Insert(int offset, const QString &text) { Replace(offset, 0, text, -1); }
    void Remove(int offset, int length, bool moveCaret);
    void AppendText(const QString &text) { Insert(TextLength(), text); }
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void ResetUndo();
    bool Save(const std::shared_ptr<FolderItem> &file);
    bool IsDirty() const;
    void ResetUndoDirtyFlag();
    void ClearDirtyLines();

    void SelectAll();
    void Copy();
    void Paste();
    // The middle button's paste: the selection another program or field
    // holds (on systems that keep one), at the caret.
    void PasteSelection();
    void SelectLine(int line, bool redraw);
    int Find(const QString &text, bool ignoreCase, bool wrapAround, bool redraw, int startOffset);
    // Replaces every occurrence from the start of the text, the occurrences
    // of a line in one edit, all under eventID; the count replaced.
    int ReplaceAll(const QString &text, const QString &replacement, bool ignoreCase, int eventID);
    // A printer of this field's text onto the surface, in the field's font.
    std::unique_ptr<::CodeEditFieldPrinter> CodeEditFieldPrinter(QPaintDevice &surface);

    // --- Positions -------------------------------------------------------
    int CharPosAtXY(int x, int y);
    void XYAtCharPos(int pos, int &x, int &y);
    int CharPosAtLineNum(int line) const;
    int LineNumAtCharPos(int pos) const;

    // --- Scrolling -------------------------------------------------------
    void SetScrollbars(QScrollBar *horizontal, QScrollBar *vertical);
    int ScrollPosition() const { return mScrollPosition; }
    void setScrollPosition(int value);
    int ScrollPositionX() const { return mScrollPositionX; }
    void setScrollPositionX(int value);
    int MaxVisibleLines();
    int RightScrollMargin = 150;

    // --- Look ------------------------------------------------------------
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString &name);
    int TextSize() const { return mTextSize; }
    void setTextSize(int size);
    int TextHeight();
    void setTextHeight(int value) { mTextHeight = value; }
    Color TextColor() const { return mTextColor; }
    void setTextColor(Color c) { setLook(mTextColor, c, true); }
    Color BackColor() const { return mBackColor; }
    void setBackColor(Color c) { setLook(mBackColor, c, true); }
    Color CaretColor() const { return mCaretColor; }
    void setCaretColor(Color c) { setLook(mCaretColor, c, false); }
    Color TextSelectionColor() const { return mTextSelectionColor; }
    void setTextSelectionColor(Color c);
    Color LineNumbersColor() const { return mLineNumbersColor; }
    void setLineNumbersColor(Color c) { setLook(mLineNumbersColor, c, true); }
    Color GutterBackgroundColor() const { return mGutterBackgroundColor; }
    void setGutterBackgroundColor(Color c) { setLook(mGutterBackgroundColor, c, true); }
    Color GutterSeparationLineColor() const { return mGutterSeparationLineColor; }
    void setGutterSeparationLineColor(Color c) { setLook(mGutterSeparationLineColor, c, true); }
    Color DirtyLinesColor() const { return mDirtyLinesColor; }
    void setDirtyLinesColor(Color c) { setLook(mDirtyLinesColor, c, true); }
    Color BorderColor() const { return mFrameColor; }
    void setBorderColor(Color c) { setLook(mFrameColor, c, false); }
    bool Border() const { return mDrawFrame; }
    void setBorder(bool on) { setSwitch(mDrawFrame, on, false); }
    QString LineNumbersTextFont() const { return mLineNumbersTextFont; }
    void setLineNumbersTextFont(const QString &name);
    int LineNumbersTextSize() const { return mLineNumbersTextSize; }
    void setLineNumbersTextSize(int size);
    bool DisplayLineNumbers() const { return mDisplayLineNumbers; }
    void setDisplayLineNumbers(bool on) { setSwitch(mDisplayLineNumbers, on, true); }
    bool DisplayInvisibleCharacters() const { return mDisplayInvisibleCharacters; }
    void setDisplayInvisibleCharacters(bool on) { setSwitch(mDisplayInvisibleCharacters, on, true); }
    bool DisplayDirtyLines() const { return mDisplayDirtyLines; }
    void setDisplayDirtyLines(bool on) { setSwitch(mDisplayDirtyLines, on, false); }
    bool DisplayRightMarginMarker() const { return mDisplayRightMarginMarker; }
    void setDisplayRightMarginMarker(bool on);
    int RightMarginAtPixel();
    void setRightMarginAtPixel(int value);
    int LeftMarginOffset() const { return mLeftMarginOffset; }
    void setLeftMarginOffset(int value);
    int TabWidth() const { return mTabWidth; }
    void setTabWidth(int value);
    bool ThickInsertionPoint() const { return mThickInsertionPoint; }
    void setThickInsertionPoint(bool on) { mThickInsertionPoint = on; }
    bool EnableLineFoldings() const { return mEnableLineFoldings; }
    void setEnableLineFoldings(bool on);
    HighlightDefinitionPtr SyntaxDefinition() const { return mSyntaxDefinition; }
    void setSyntaxDefinition(const HighlightDefinitionPtr &definition);
    int GutterWidth() { return LineNumOffset(); }
    QString Stats() const;

    bool EnableAutocomplete = false;
    // Text that comes in (a paste, a drop) has its CR LF and lone CRs made
    // line feeds, the line ends a table cell holds and Return types there.
    bool TakesLineFeedsOnly = false;
    // A change is painted at the next paint of the window, with what else
    // changed in that turn, not at once: a field inside another's view (a
    // table cell) painted itself and then again with the view per key.
    bool PaintsWithWindow = false;
    bool AutoCloseBrackets = false;
    bool AutoIndentNewLines = true;
    bool AutocompleteAppliesStandardCase = true;
    bool HighlightMatchingBrackets = true;
    int HighlightMatchingBracketsMode = 0;
    bool ClearHighlightedRangesOnTextChange = true;
    Color BracketHighlightColor = Color::fromRgb(0xFFFF00);

    // --- Marks, ranges, folds and icons ---------------------------------
    void InvalidateLine(int line);
    void InvalidateAllLines() { InvalidateLine(-1); }
    void ReHighlight();
    void HighlightCharacterRange(int offset, int length, Color color, bool rounded);
    void ClearHighlightedCharacterRanges();
    CharSelectionManager &HighlightedRanges();
    QImage LineIcon(int line) const;
    void setLineIcon(int line, const QImage &icon);
    void ClearLineIcons();
    void ToggleLineFold(int line);
    void FoldAllLines();
    void UnfoldAllLines();
    void FoldBlockAtCaretPos();
    int FoldingOffset();
    void AddBookmark(int line);
    void ClearBookmark(int line);
    void ClearBookmarks();
    std::vector<int> BookmarkList() const { return {mBookmarks.begin(), mBookmarks.end()}; }
    bool LineHasBookmark(int line) const { return mBookmarks.count(line) > 0; }
    // Document symbols found by the highlighter: name → symbol with its
    // absolute offset; empty when there are none.
    std::map<QString, DocumentSymbolPtr> DocumentSymbols();
    int SymbolCount() const { return int(mDocumentSymbols.size()); }
    // The symbol a line belongs to: its own, its declaration's, or its
    // enclosing block's; null when none.
    DocumentSymbolPtr SymbolAtLine(int line);
    DocumentSymbolPtr CaretSymbol();

    // --- Shared values ----------------------------------------------------
    static CodeEditField *CurrentFocusedField();
    static CodeEditField *DragSource();
    static void setDragSource(CodeEditField *field);
    static QImage BlockStartImage();
    static QImage BlockEndImage();
    static QImage BlockFoldedImage();
    static QImage BookmarkImage();
    // Replaces the runner of drags (QDrag::exec) for tests; it gets the data
    // the drag carries.
    static void setDragRunner(std::function<void(CodeEditField *field, const QMimeData &data, const QImage &image)> run);

    // --- Menus ---------------------------------------------------------
    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;
    // Fills a contextual menu as a right click does; True when it has items.
    bool BuildContextualMenu(QMenu *base, int x, int y);
    // Cut, Copy and Clear from the selection, Paste from the clipboard.
    void enableEditItems();

    // --- Completion ------------------------------------------------------
    QString trailingSuggestion() const { return mTrailingSuggestion; }
    QString OptionForTrailingSuggestion() const { return mOptionForTrailingSuggestion; }
    AutocompleteOptionsPtr CurrentAutocompleteOptions() const { return mCurrentAutocompleteOptions; }
    SuggestionWindow *currentSuggestionWindow() const { return mSuggestionWindow.get(); }

    // --- For the parts of the editor that drive the control ---------------
    bool HandleKeyDown(const QString &key);
    // The classic handler: keys known by which physical keys are down, from
    // the control's own table of pressed keys (Mac key codes).
    bool HandleKeyDownOriginal(const QString &key);
    void setKeyDown(int macCode, bool down);
    // Paints the whole control as a paint event does.
    void DrawContents(QPainter &g);
    QImage SelectedTextDragImage();
    std::shared_ptr<GapBuffer> TextStorage();
    std::shared_ptr<LineManager> lines();
    std::shared_ptr<LineHighlighter> highlighter();
    bool hasHighlighter() const { return bool(mHighlighter); }
    std::shared_ptr<UndoManager> UndoMgr();
    CaretBlinker *caretBlinker() const { return mCaretBlinker.get(); }
    bool CaretState() const { return mCaretState; }
    int linesOnScreen() const { return mLinesOnScreen; }
    const std::set<int> &invalidLines() const { return mInvalidLines; }
    bool fullRefresh() const { return mFullRefresh; }
    const QImage &backBuffer() const { return mBackBuffer; }
    int CurrentEventID = 0;

    // MessageReceiver
    void receiveMessage(Message &message) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;

public:
    // Mouse steps, as the toolkit's events reach them; public for tests.
    bool handleMouseDown(int x, int y, bool contextual);
    void handleMouseDrag(int x, int y);
    void handleMouseUp(int x, int y);
    void handleMouseMove(int x, int y);
    void handleMouseWheel(int dx, int dy);
    void handleDragOver(int x, int y);
    void handleDrop(const QString &text);

    // Caret moves and scrolling, as keys reach them.
    void changeSelection(int start, int length);
    void moveCaretLeft();
    void moveCaretRight();
    void moveCaretUp();
    void moveCaretDown();
    void PageUp();
    void PageDown();
    void ScrollHome();
    void ScrollEnd();
    void changeScrollValues(int x, int y);
    void ViewToCharPos(int line, int pos);
    void ViewToCharPos(int pos) { ViewToCharPos(LineNumAtCharPos(pos), pos); }

    // Character classes over the text.
    static bool IsAlpha(char32_t c);
    static bool IsWhitespace(char32_t c);
    int nextNonAlpha(int pos) const;
    int nextAlpha(int pos) const;
    int nextNonWhitespace(int pos, int limit) const;
    int previousNonAlpha(int pos) const;
    int previousAlpha(int pos) const;
    int previousNonWhitespace(int pos) const;
    // The delimiter class of completion words: not a word character or ".".
    int nextWordDelimiter(int pos) const;
    int previousWordDelimiter(int pos) const;
    static bool IsBlockChar(const QString &s);
    int PreviousBlockChar(const QString &closer, int offset, QString &partner) const;
    int NextBlockChar(const QString &opener, int offset, QString &partner) const;
    int OpeningBlockLineForLine(int line);

    // Keys and completion.
    void DeleteChars(bool forward);
    int IndentNewLine(int n, const TextLinePtr &line, bool moveCaret);
    int IndentBlockEndLine(int n, bool moveCaret);
    static QString indentStr(int count);
    int ReindentLine(int n);
    void ReindentText(int first, int last);
    void ReindentText();
    TextSegment CurrentWord() const;
    bool fetchAutocompleteOptions();
    void AutocompleteEOL();
    void AutocompleteManual();
    void AutocompleteOptionSelected(const QString &option);
    void AutocompleteCancelled(bool refocus);
    void releaseSuggestionWindow();
    void takeBackFocus();
    enum class KeyAction { DeleteBackward, DeleteForward, Left, Right, Up, Down, PageUp, PageDown, Home, End, Type };
    bool runKeyAction(KeyAction action, const QString &key, bool escape);

    // Brackets.
    void HighlightOpeningBlock(const QString &closer, int offset);
    void HighlightClosingBlock(const QString &opener, int offset);
    int blockBeginPosX() const { return mBlockBeginPosX; }
    int blockBeginPosY() const { return mBlockBeginPosY; }
    CharSelectionPtr MatchingBlockHighlight() const { return mMatchingBlockHighlight; }

    int LineNumOffset();
    void setLineNumOffset(int) { mLineNumOffset = 0; }
    int desiredColumnCharPos() const { return mDesiredColumnCharPos; }
    void updateDesiredColumn(int pos);
    int caretDesiredColumn();
    bool hasFocusFlag() const { return mHasFocus; }
    void setHasFocusForTests(bool on) { mHasFocus = on; }
    QScrollBar *horizontalBar() const { return mHorizontalSB; }
    QScrollBar *verticalBar() const { return mVerticalSB; }
    bool isDragArmed() const { return mDragTextOnDrag; }
    int DragTextPos() const { return mDragTextPos; }

private:
    class Link;
    friend class Link;
    friend class CaretBlinker;
    // Holds back the Edit items and the scroll to the caret until the end
    // of a user action that makes many edits (Replace All, Undo, Redo): each
    // edit settling them made an Undo of thousands of edits freeze the window.
    class OneAction
    {
    public:
        explicit OneAction(CodeEditField &field) : mField(&field) { ++field.mActionDepth; }
        ~OneAction();
        OneAction(const OneAction &) = delete;
        OneAction &operator=(const OneAction &) = delete;

    private:
        // A handler raised during the action may close the field.
        QPointer<CodeEditField> mField;
    };
    // Scrolls to the caret now, or at the end of the running action.
    void viewToCaret();
    // Replace, given the text it replaces when the caller holds it already
    // (the selection a cut just put on the clipboard): the undo record shares
    // it instead of a second copy of megabytes.
    void replaceKnown(int offset, int length, const QString &text, int eventID, const QString *replacedText);
    // Undoes or redoes one step and brings the view up to date.
    void replay(bool undo);
    // An edit of the step being replayed: removed characters at offset
    // replaced by inserted ones, text when it is at hand.
    void noteReplayed(int offset, int removed, int inserted, const QString &text = QString());

    std::weak_ptr<UndoTarget> undoTarget() const;
    void setLook(Color &slot, Color value, bool invalidate);
    void setSwitch(bool &slot, bool value, bool resetColumn);
    void gotFocus();
    void lostFocus();
    void enableBlinker(bool on);
    // The Edit items follow the selection and the clipboard while this field
    // has the focus.
    void followEditItems();
    void ensureBlinker();
    PainterCanvas &tmpPicture();
    QFont textQFont() const;
    QFont lineNumbersQFont() const;
    QFont namedLineNumbersFont() const;

    // Messages of the model.
    void lineCountChanged(int count);
    void maxLineLengthChanged(int line);
    // Measures the longest line, a long one in pieces from the event loop.
    void measureLongest(const TextLinePtr &textLine);
    void measureLongestPiece();
    // A line measured from its characters now has its colours and widths.
    void longestLineColoured(int line);
    void takeLongestWidth(float width);
    void lineChanged(int line, const TextLinePtr &textLine);
    void linesChanged(int first, int count);
    // Past this many lines changed together the whole view is drawn again.
    static constexpr int kManyChangedLines = 1000;
    void LineHighlighted(int line);
    void LineSymbolsRemoved(const QStringList &names);
    void sliceDone();
    void dropUndeclaredSymbols();
    void Highlight();
    void HandleTextChanged();
    void CalculateMaxHorizontalSB();
    void CalculateMaxVerticalSB();
    int verticalLimit();

    // Positions.
    void XYAtCharPos(int pos, int line, int &x, int &y);
    double XposForOffset(const TextLinePtr &line, int pos);
    int offsetForXPos(const TextLinePtr &line, int x);
    int rowOfLine(int line);
    int lineOfRow(int row);
    QPoint getFieldXY() const;

    // Painting.
    void PaintCaret(int pos, QPainter &g);
    void prepareGutter();
    void paintGutterCell(PainterCanvas &gg, int i, const TextLinePtr &line, double top, double h);
    void paintRow(PainterCanvas &gb, int i, const TextLinePtr &line, double top, double h, double a,
                  const CharSelection &selection);
    void PaintHighlightedBlock(QPainter &g);

    // Mouse.
    bool checkDoubleClick(int x, int y);
    void handleDoubleClick();
    void HandleDragOnGutter(int x, int y);
    void HandleVerticalMouseDrag(int x, int y);
    void HandleHorizontalMouseDrag(int x, int y);
    void HandleTextDrag(int x, int y);
    void clearDragState();
    void keepSelectionInText();
    // Pastes the text the clipboard or the selection holds, read off the
    // event loop when another program owns it.
    void pasteFrom(QClipboard::Mode mode);
    // Puts a pasted text in place of the selection; an empty one changes
    // nothing (and turns Paste off when it came from the clipboard).
    void pasteText(const QString &text, QClipboard::Mode mode);

    // Symbols.
    void removeSymbolIfGone(const QString &name);
    void checkPendingSymbols();

    std::shared_ptr<Link> mLink;
    std::shared_ptr<GapBuffer> mTextStorage;
    std::shared_ptr<LineManager> mLines;
    std::shared_ptr<LineHighlighter> mHighlighter;
    std::shared_ptr<UndoManager> mUndoMgr;
    std::shared_ptr<ChangedLines> mModifiedLines;
    std::unique_ptr<CharSelectionManager> mHighlightedRanges;
    std::unique_ptr<CaretBlinker> mCaretBlinker;
    std::shared_ptr<SuggestionWindow> mSuggestionWindow;
    AutocompleteOptionsPtr mCurrentAutocompleteOptions;
    HighlightDefinitionPtr mSyntaxDefinition;
    std::map<QString, int> mDocumentSymbols;
    // Removal notices sent while an edit is under way, checked after it.
    QStringList mPendingSymbolChecks;
    // Lines coloured in the running highlighter slice, whose former names
    // are checked once at its end.
    std::vector<int> mSliceHighlighted;
    bool mInEdit = false;
    std::optional<ReplayedSpans> mReplayed;
    int mActionDepth = 0;
    bool mEditItemsDue = false;
    bool mViewDue = false;
    std::set<int> mBookmarks;
    std::set<int> mInvalidLines;
    QPointer<QScrollBar> mHorizontalSB;
    QPointer<QScrollBar> mVerticalSB;

    bool mOpened = false;
    bool mIgnoreRepaint = true;
    bool mPainting = false;
    int mScrollPosition = 0;
    int mScrollPositionX = 0;
    int mLinesOnScreen = 0;
    float mLastLongestLinePixels = 0;
    int mLastLongestLineLength = 0;
    // The longest line while it is measured in pieces, or measured from its
    // characters before its colouring.
    std::weak_ptr<TextLine> mLongestInPieces;
    QTimer *mLongestTimer = nullptr;
    // Copies a text loaded from megabytes into a block of the buffer's own,
    // a slice a turn, so that the first key typed copies nothing.
    QTimer *mOwnBlockTimer = nullptr;
    bool mOwnBlockHeld = false;
    void takeOwnBlockLater();
    // Runs command once the text's copy into a block of the field's own (and
    // any other copy in idle turns) is done, the input meanwhile kept, when
    // that copy is under way: all of a long text copied, cut or typed over
    // then finished the copy at once (120 ms and more for 50 MB in memory
    // new to the process). False when the caller runs it now.
    bool waitForOwnBlock(std::function<void()> command);
    bool wholeSelected() const { return mSelLength > 0 && mSelStart == 0 && mSelLength == TextLength(); }
    // While a command that waited runs: it waits no more.
    bool mAfterOwnBlock = false;
    int mLeftMarginOffset = 0;

    int mSelStart = 0;
    int mSelLength = 0;
    int mCaretPos = 0;
    int mCaretLine = 0;
    int mDesiredColumnCharPos = 0;
    bool mHasFocus = false;
    bool mCaretState = false;
    bool mThickInsertionPoint = true;
    Color mCaretColor;
    Color mTextSelectionColor;

    QString mTextFont;
    int mTextSize = 0;
    int mTextHeight = 0;
    Color mTextColor;
    Color mBackColor;
    bool mDrawFrame = false;
    Color mFrameColor;
    bool mDisplayInvisibleCharacters = false;
    int mTabWidth = 4;
    int mRightMargin = 0;
    bool mDisplayRightMarginMarker = false;

    bool mDisplayLineNumbers = false;
    int mLineNumOffset = 0;
    QString mLineNumbersTextFont = QStringLiteral("System");
    int mLineNumbersTextSize = 9;
    Color mGutterBackgroundColor;
    Color mLineNumbersColor;
    Color mGutterSeparationLineColor;
    bool mDisplayDirtyLines = false;
    Color mDirtyLinesColor = Color::fromRgb(0xFF9999);
    bool mEnableLineFoldings = false;
    int mSelectedLine = 0;

    CharSelectionPtr mMatchingBlockHighlight;
    int mBlockBeginPosX = -1;
    int mBlockBeginPosY = -1;

    QString mTrailingSuggestion;
    QString mOptionForTrailingSuggestion;
    int mAutocompleteSuggestionInsertionX = 0;
    bool mTyping = false;
    int mLastGroupID = 0;
    std::set<int> mPressedKeys;

    bool mCursorIsIbeam = true;
    int mLastMouseDownX = 0;
    int mLastMouseDownY = 0;
    int mLastMouseUpX = 0;
    int mLastMouseUpY = 0;
    qint64 mLastClickTicks = 0;
    bool mDragTextOnDrag = false;
    std::unique_ptr<DataRange> mDragTextSelection;
    int mDragTextPos = 0;
    qint64 mLastDragTicks = 0;

    QImage mBackBuffer;
    QImage mGutter;
    bool mFullRefresh = false;
    int mLastDrawnTopLine = -1;
    std::unique_ptr<CharSelection> mPreviouslyDrawnSelection;
    QImage mTmpImage;
    std::unique_ptr<PainterCanvas> mTmpCanvas;
    QString mTmpFontKey;
};
