/*
 * A text field that records undo states with its window, styles its selection and handles pastes,
 * contextual menus and menu commands. Text changes run through onTextChanged, which tells mUndo
 * and flags the window as modified. The style setters change the format with signals blocked and
 * then report the change themselves. An undo item carries text, style, caret and an owner's
 * context; Undo restores one and returns the inverse built from the state before it. HasFocus is
 * kept apart from Qt's focus, so that walking a menu does not count as leaving the field.
 */
#include "ui/controls/selectalleditfield.h"

#include "core/globalmodule.h"
#include "platform/text.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/fieldmenus.h"
#include "ui/controls/fieldstyledata.h"
#include "ui/controls/selectionformat.h"
#include "ui/controls/styledtextbuttons.h"
#include "ui/shell/clipboardfetch.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/textfieldcommands.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/windowstuffmodule.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTabWidget>
#include <QTextBlock>

namespace {
// recordUndoPoint and Undo's inverse write under these keys and Undo reads them back, so the two
// must agree on them.
const QString kText = QStringLiteral("SelectAllEditField_Text");
const QString kStyleData = QStringLiteral("SelectAllEditField_TextStyleData");
const QString kCursor = QStringLiteral("SelectAllEditField_CursorPosition");
const QString kMisc = QStringLiteral("SelectAllEditField_MiscObject");
// Stands in for a nil context, so that Undo can recognise an item without one.
const QString kNoMisc = QStringLiteral("NoMiscObject");

} // namespace

SelectAllEditField::SelectAllEditField(QWidget *parent) : QTextEdit(parent)
{
    // Outside text comes in unstyled; insertFromMimeData also tests this setting before it offers
    // text to InsertingText.
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QTextEdit::textChanged, this, &SelectAllEditField::onTextChanged);
    // The caret's moves count as selection changes, as the insertion point is one.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        UpdateStyledTextButtons();
        emit SelChange();
    });
    // Select All with the caret at the end moves no caret, and Qt reports a
    // whole-text selection as a selection change alone.
    connect(this, &QTextEdit::selectionChanged, this, &SelectAllEditField::UpdateStyledTextButtons);
}

// A size of zero or less is remembered but leaves the widget's font as it is.
void SelectAllEditField::setTextSize(int points)
{
    mTextSize = points;
    if (points > 0) {
        QFont f = font();
        f.setPointSize(points);
        setFont(f);
    }
}

// --- Undo -------------------------------------------------------------------

QString SelectAllEditField::currentText() const
{
    // The characters toPlainText() turns into line ends and spaces, sought
    // with the fast search instead: this runs for every keystroke.
    QString text = document()->toRawText();
    // Each entry swaps one character for one, so the length stays the same and caret positions
    // still fit the result.
    const std::pair<char16_t, char16_t> replacements[] = {{u'\xfdd0', u'\n'},
                                                          {u'\xfdd1', u'\n'},
                                                          {QChar::ParagraphSeparator, u'\n'},
                                                          {QChar::LineSeparator, u'\n'},
                                                          {QChar::Nbsp, u' '}};
    for (const auto &[special, replacement] : replacements)
        for (qsizetype i = text.indexOf(QChar(special)); i >= 0; i = text.indexOf(QChar(special), i + 1))
            text[i] = QChar(replacement);
    return text;
}

QString SelectAllEditField::currentStyleData() const
{
    return Styled() ? FieldStyleData::Capture(*document()) : QString();
}

bool SelectAllEditField::windowIsUndoing() const
{
    UndoWindowClass *window = WindowStuffModule::GetParentUndoWindow(const_cast<SelectAllEditField *>(this));
    return window && window->IsUndoing();
}

// Text, style and caret come from the caller, so a state from before a change can still be
// recorded after it. Nothing is recorded without an undo window or while that window reports
// IsUpdating.
void SelectAllEditField::recordUndoPoint(const QString &text, const QString &styleData, int caret)
{
    UndoWindowClass *window = WindowStuffModule::GetParentUndoWindow(this);
    if (!window || window->IsUpdating())
        return;
    auto item = std::make_shared<UndoItemClass>(ControlRef::variantOf(this), QStringLiteral("SelectAllEditField"),
                                                nullptr);
    item->SetData_fromKeyValue(kText, text);
    item->SetData_fromKeyValue(kStyleData, styleData);
    item->SetData_fromKeyValue(kCursor, caret);
    // The owner's callback is optional; what it returns travels in the item and is handed to
    // Undo_UndoStart when the item is undone.
    const Variant context = Undo_AddUndoItem ? Undo_AddUndoItem() : Variant();
    item->SetData_fromKeyValue(kMisc, context.isNil() ? Variant(kNoMisc) : context);
    window->AddUndoItem(item);
}

// Runs on Qt's textChanged, and is called directly by Undo, which blocks that signal.
void SelectAllEditField::onTextChanged()
{
    mUndo.HandleChange();
    SetModified();
    textChangeHandled();
}

// Restores the item's state and returns its inverse, or null when nothing was applied. The inverse
// is captured before the document changes and keeps the same context, so it can be passed back
// here to reverse the step.
UndoItemPtr SelectAllEditField::Undo(const UndoItemPtr &item)
{
    if (!item) {
        GlobalModule::xERROR(QStringLiteral("SelectAllEditField.Undo: UndoItem = nil"));
        return nullptr;
    }
    const Variant context = item->GetData_fromKey(kMisc);
    // A string context applies only if it is the marker. Other contexts go to Undo_UndoStart,
    // where true cancels the undo; without that callback the undo goes ahead.
    const bool apply = context.isString() ? Text::Equals(context.toString(), kNoMisc)
                                          : !(Undo_UndoStart && Undo_UndoStart(context));
    if (!apply)
        return nullptr;
    GetFocusNow();
    auto inverse = std::make_shared<UndoItemClass>(ControlRef::variantOf(this), QStringLiteral("SelectAllEditField"),
                                                   nullptr);
    inverse->SetData_fromKeyValue(kCursor, currentCaret());
    inverse->SetData_fromKeyValue(kText, currentText());
    inverse->SetData_fromKeyValue(kStyleData, currentStyleData());
    inverse->SetData_fromKeyValue(kMisc, context);
    {
        // One text change for the whole set, as a single set-text-and-style.
        const QSignalBlocker quiet(this);
        FieldStyleData::Apply(*document(), item->GetData_fromKey(kText).toString(),
                              item->GetData_fromKey(kStyleData).toString());
    }
    // The blocker above swallowed the field's textChanged, so the change is reported here, once.
    onTextChanged();
    QTextCursor caret = textCursor();
    // QTextCursor refuses positions outside the document, so a stored caret of 40 in a text of 25
    // characters becomes 25.
    caret.setPosition(std::clamp(item->GetData_fromKey(kCursor).toInteger(), 0, int(toPlainText().size())));
    setTextCursor(caret);
    emit Undo_UndoEnd();
    // cursorRect is relative to the viewport, so adding its top brings the caret's line to the
    // upper edge: a scroll value of 100 and a top of 240 give 340, within the bar's range. An
    // unwrapped single line needs no scrolling.
    if (lineWrapMode() != NoWrap || document()->blockCount() > 1)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cursorRect().top());
    return inverse;
}

void SelectAllEditField::StyledTextChanged_Internal()
{
    mUndo.StyledTextChanged();
    emit StyledTextChanged();
}

// --- Style --------------------------------------------------------------------

void SelectAllEditField::styleSelection(const std::function<void(QTextCharFormat &)> &change)
{
    // Has to come before the merge, while the document still has its old style.
    AddUndoItem(true);
    // The format starts empty, so the merge touches only what change sets: making a selection bold
    // keeps its colours and sizes.
    QTextCharFormat format;
    change(format);
    {
        // Without the blocker the merge could emit textChanged, and onTextChanged would treat a
        // style change as an edit of the text.
        const QSignalBlocker quiet(this);
        // With no selection this sets the format for what is typed next.
        mergeCurrentCharFormat(format);
    }
}

void SelectAllEditField::SetBold(bool on)
{
    styleSelection([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    StyledTextChanged_Internal();
    SetModified();
}

void SelectAllEditField::SetItalic(bool on)
{
    styleSelection([on](QTextCharFormat &f) { f.setFontItalic(on); });
    StyledTextChanged_Internal();
    SetModified();
}

void SelectAllEditField::SetUnderline(bool on)
{
    styleSelection([on](QTextCharFormat &f) { f.setFontUnderline(on); });
    StyledTextChanged_Internal();
    SetModified();
}

void SelectAllEditField::SetColor(Color colour)
{
    styleSelection([colour](QTextCharFormat &f) { f.setForeground(colour.toQColor()); });
    StyledTextChanged_Internal();
    SetModified();
}

void SelectAllEditField::SetFontFamily(const QString &family)
{
    styleSelection([&family](QTextCharFormat &f) { f.setFontFamilies({family}); });
    StyledTextChanged_Internal();
    SetModified();
}

// Steps from the one size selTextSize reports and gives the result to the whole selection: 12 with
// a step of 1 sets 13 throughout, so mixed sizes become equal.
void SelectAllEditField::AdjustSelTextSize(int step)
{
    // Qt refuses sizes below 1; the field asks for at least 1.
    const int size = std::max(selTextSize() + step, 1);
    styleSelection([size](QTextCharFormat &f) { f.setFontPointSize(size); });
    if (myStyledTextButtons)
        myStyledTextButtons->SetFontSizeField(selTextSize());
    StyledTextChanged_Internal();
    SetModified();
}

// Heavier weights than Bold count as bold too, while DemiBold does not; the TextBold command
// therefore turns DemiBold text bold first.
bool SelectAllEditField::selBold() const { return SelectionFormat::Of(*this).fontWeight() >= QFont::Bold; }
bool SelectAllEditField::selItalic() const { return SelectionFormat::Of(*this).fontItalic(); }
bool SelectAllEditField::selUnderline() const { return SelectionFormat::Of(*this).fontUnderline(); }
Color SelectAllEditField::selColor() const
{
    const QTextCharFormat f = SelectionFormat::Of(*this);
    // Text without a colour of its own reports black.
    return f.hasProperty(QTextFormat::ForegroundBrush) ? Color::fromQColor(f.foreground().color()) : Color(0, 0, 0);
}
int SelectAllEditField::selTextSize() const
{
    const double size = SelectionFormat::Of(*this).fontPointSize();
    // The format's size is 0 when it names none, and the widget's font then answers. Fractions are
    // dropped: 10.5 reads as 10, and one step up sets 11.
    return size > 0 ? int(size) : font().pointSize();
}

void SelectAllEditField::SetupStyledTextButtons(StyledTextButtons *bar)
{
    // A null bar is logged but still stored, which detaches the earlier one;
    // UpdateStyledTextButtons then returns at once.
    if (!bar)
        GlobalModule::xERROR(QStringLiteral("SelectAllEditField.SetupStyledTextButtons: styledtextbuttons = nil"));
    myStyledTextButtons = bar;
}

void SelectAllEditField::UpdateStyledTextButtons()
{
    if (!myStyledTextButtons)
        return;
    myStyledTextButtons->ShowBold(selBold());
    myStyledTextButtons->ShowItalic(selItalic());
    myStyledTextButtons->ShowUnderline(selUnderline());
    myStyledTextButtons->ShowColor(selColor());
    myStyledTextButtons->SetFontSizeField(selTextSize());
    // Only a field with a bar gets here, so in other fields the menu's font is set on focus alone.
    // The widget's own family answers when the selection names none.
    MenuModule::EF_SelFont() = SelectionFormat::Of(*this).fontFamilies().toStringList().value(0, font().family());
}

// --- Window -------------------------------------------------------------------

void SelectAllEditField::SetModified()
{
    // Callers need no check of their own: the flag, a missing window and a window that is updating
    // are all handled here.
    if (!AllowModifiedFlagging)
        return;
    ModifiedDotWindowClass *window = WindowStuffModule::GetParentModifiedDotWindow(this);
    if (window && !window->IsUpdating())
        window->setModified(true);
}

void SelectAllEditField::GetFocusNow()
{
    if (HasFocus)
        return;
    // A field on a hidden page turns its panel to that page first.
    for (QWidget *w = this; w && w->parentWidget(); w = w->parentWidget()) {
        // The walk continues to the top of the parent chain, so nested stacks are each turned to
        // the page that holds the field.
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            const int page = pages->indexOf(w);
            if (page >= 0)
                pages->setCurrentIndex(page);
        }
    }
    setFocus(Qt::OtherFocusReason);
    // Set by hand because Qt delays the focus event while the window is inactive; a second call
    // then returns early.
    HasFocus = true;
}

void SelectAllEditField::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // Only arrival by Tab or Shift+Tab selects the text; a click keeps the caret where it was put.
    if (SelectAllOnTab && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        selectAll();
    // When focus comes back from a menu, HasFocus was never cleared, so GotFocus is not sent a
    // second time.
    if (MenuDispatch::MenuFocusChange(event))
        return;
    HasFocus = true;
    if (Styled()) {
        MenuModule::FontTargetField() = this;
        MenuModule::EF_SelFont() = SelectionFormat::Of(*this).fontFamilies().toStringList().value(0, font().family());
    }
    emit GotFocus();
}

void SelectAllEditField::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A menu the user walks acts on the field: it keeps the focus meanwhile.
    if (MenuDispatch::MenuFocusChange(event))
        return;
    HasFocus = false;
    // The focus-out missed while a menu bar held the keys comes late, when
    // another field may be the target already.
    if (MenuModule::FontTargetField() == this)
        MenuModule::FontTargetField() = nullptr;
    emit LostFocus();
}

// --- Mouse and menus ----------------------------------------------------------

void SelectAllEditField::mousePressEvent(QMouseEvent *event)
{
    const FieldMenus::ContextualMenu menu{[this](QMenu &m) { emit vl_ContextualMenuClick(&m); },
                                         [this](QMenu &m) { BuildStandardCM(m); },
                                         [this](const QString &t) { return HandleStandardCM(t); },
                                         [this](const QString &t) { emit vl_ContextualMenuAction(t); }};
    // A press taken here must not reach QTextEdit, which would move the caret or start a
    // selection.
    if (FieldMenus::TakePress(this, event, menu, MouseDown))
        return;
    QTextEdit::mousePressEvent(event);
}

// Accepting the event without showing anything suppresses Qt's own menu and keeps the event from
// the parent; the field's menu starts from mousePressEvent.
void SelectAllEditField::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }

void SelectAllEditField::insertFromMimeData(const QMimeData *source)
{
    if (InsertingText && source && source->hasText() && !isReadOnly() && !acceptRichText()) {
        // A field whose owner takes long pastes elsewhere reads another
        // program's text off the event loop: megabytes come slowly over X.
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The data object itself tells the source: a middle-click paste brings the selection's, an
        // ordinary paste the clipboard's. Dropped data is neither, so it fails the comparison
        // below and is read directly.
        const QClipboard::Mode mode =
            source == clipboard->mimeData(QClipboard::Selection) ? QClipboard::Selection : QClipboard::Clipboard;
        const QPointer<SelectAllEditField> self(this);
        // The text may arrive after the field is gone or has become read-only, so both are checked
        // again at that moment.
        const auto put = [self](const QString &text) {
            if (self && !self->isReadOnly())
                self->insertPlainTextFromOutside(text);
        };
        // True means that the text will come through put, so nothing may be inserted now.
        if (source == clipboard->mimeData(mode) && ClipboardFetch::Start(this, mode, put, pasteLandsIn()))
            return;
        if (InsertingText(source->text()))
            return;
    }
    QTextEdit::insertFromMimeData(source);
}

// The text on either side of the selection, which a paste replaces: with "cd" selected in "abcdef"
// the parts are "ab" and "ef". A text above the limit gives no value.
std::optional<PasteWhole> SelectAllEditField::pasteLandsIn() const
{
    const QString text = toPlainText();
    if (text.size() > PasteWhole::kAroundMost)
        return std::nullopt;
    const QTextCursor cursor = textCursor();
    return PasteWhole(text.left(cursor.selectionStart()), text.mid(cursor.selectionEnd()), false);
}

void SelectAllEditField::insertPlainTextFromOutside(const QString &text)
{
    if (text.isEmpty() || (InsertingText && InsertingText(text)))
        return;
    // Goes to the base class because this class's override would offer the same text to
    // InsertingText again.
    QMimeData plain;
    plain.setText(text);
    QTextEdit::insertFromMimeData(&plain);
}

void SelectAllEditField::BuildStandardCM(QMenu &menu) { FieldMenus::AppendStandardEditItems(menu); }

bool SelectAllEditField::HandleStandardCM(const QString &) { return false; }

void SelectAllEditField::MenuEnable()
{
    // The menu items are shared, so only the field that has the focus may set them.
    if (!HasFocus)
        return;
    TextFieldCommands::Enable(this);
    for (QAction *item : {MenuBarItems::TextBold(), MenuBarItems::TextColorMenu(), MenuBarItems::TextItalic(),
                          MenuBarItems::TextLargerText(), MenuBarItems::TextSmallerText(),
                          MenuBarItems::TextUnderline()})
        if (item)
            item->setEnabled(Styled());
    emit EnableMenuItems();
}

bool SelectAllEditField::MenuAction(const QString &name)
{
    auto is = [&name](const char *item) { return Text::Equals(name, QLatin1String(item)); };
    if (TextFieldCommands::Act(this, name))
        return true;
    if (Styled() && HasFocus) {
        // The Text menu's commands; they leave the command unhandled.
        if (is("TextBold")) SetBold(!selBold());
        else if (is("TextItalic")) SetItalic(!selItalic());
        else if (is("TextUnderline")) SetUnderline(!selUnderline());
        else if (is("TextLargerText")) AdjustSelTextSize(1);
        else if (is("TextSmallerText")) AdjustSelTextSize(-1);
        else if (is("TextColorMenu")) {
            Color chosen;
            // A cancelled choice leaves the selection's colour alone.
            if (ControlHooks::PickColor(Color(0, 0, 0), QStringLiteral("Select a color..."), chosen))
                SetColor(chosen);
        }
        // The setters block the signals that normally refresh the bar, so it is brought up to date
        // here.
        UpdateStyledTextButtons();
    }
    return false;
}
