/*
 * Builds the window and runs find and replace as static functions over one shared state. Each edit
 * or toggle in the window is copied into that state at once, and the operations read their terms
 * and options from there, which is why they also work with no window open. The window pointer is
 * looked up again at each use and may be null, so messages and history entries reach the controls
 * only while a window exists. Position is saved when the window closes and read back by the next
 * constructor.
 */
#include "editor/widgets/findwindow.h"

#include "core/prompts.h"
#include "editor/widgets/codeeditfield.h"
#include "platform/clock.h"
#include "ui/shell/menubar.h"
#include "ui/windows/dialogkeys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when the window is destroyed, so callers test it instead of
// tracking the window's lifetime.
QPointer<FindWindow> &windowSlot()
{
    static QPointer<FindWindow> slot;
    return slot;
}

// Keeps the history and the box's list in step by adding to both or neither. The comparison
// ignores case and the first spelling wins: with "Foo" held, "foo" is not added.
void addTerm(QStringList &history, const QString &term, QComboBox *box)
{
    for (const QString &held : history)
        if (held.compare(term, Qt::CaseInsensitive) == 0)
            return;
    history << term;
    if (box)
        box->addItem(term);
}

void placeControl(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
}

} // namespace

FindWindow::State &FindWindow::shared()
{
    static State state;
    return state;
}

// The window goes first because its destructor writes its position into the state; the other order
// would leave that position behind in the fresh state.
void FindWindow::resetShared()
{
    if (FindWindow *open = windowSlot())
        delete open;
    shared() = State();
}

FindWindow *FindWindow::CurrentFindWindow()
{
    return windowSlot();
}

// Returns the window without showing it; a new one is hidden until the caller shows it.
FindWindow *FindWindow::Window()
{
    if (!windowSlot())
        windowSlot() = new FindWindow;
    return windowSlot();
}

FindWindow::FindWindow() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    // The window deletes itself after closing, so a pointer to it must not be kept as a plain one
    // across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(Menu1::instance()->MakeMenuBar(this));
    auto *body = new QWidget(this);
    body->setFixedSize(527, 154);
    outer->addWidget(body);

    auto *findLabel = new QLabel(QStringLiteral("Find:"), body);
    findLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeControl(findLabel, 18, 14, 100, 20);
    auto *replaceLabel = new QLabel(QStringLiteral("Replace With:"), body);
    replaceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeControl(replaceLabel, 18, 46, 100, 20);
    mFind = new QComboBox(body);
    mFind->setEditable(true);
    // No completer, so typed text stays as typed. NoInsert likewise stops Return from adding
    // entries behind the back of the shared history, which addTerm fills.
    mFind->setCompleter(nullptr);
    mFind->setInsertPolicy(QComboBox::NoInsert);
    placeControl(mFind, 123, 15, 384, 22);
    mReplace = new QComboBox(body);
    mReplace->setEditable(true);
    mReplace->setCompleter(nullptr);
    mReplace->setInsertPolicy(QComboBox::NoInsert);
    placeControl(mReplace, 123, 47, 384, 22);
    mIgnoreCase = new QCheckBox(QStringLiteral("Ignore Case"), body);
    placeControl(mIgnoreCase, 123, 79, 100, 20);
    mWrapAround = new QCheckBox(QStringLiteral("Wrap Around"), body);
    placeControl(mWrapAround, 235, 79, 110, 20);
    mResults = new QLabel(body);
    mResults->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mResults->setStyleSheet(QStringLiteral("color: #888888"));
    placeControl(mResults, 357, 79, 150, 20);
    mReplaceAll = new QPushButton(QStringLiteral("Replace All"), body);
    mReplaceAll->setToolTip(QStringLiteral("Replace all occurrences of the find text"));
    // The button row has gaps of 12: 100 + 93 = 193, then 205; 205 + 80 = 285, then 297; 297 + 118
    // = 415, then 427. It ends at 507, flush with the boxes (123 + 384). A wider button means
    // moving its neighbours.
    placeControl(mReplaceAll, 100, 114, 93, 24);
    mReplaceButton = new QPushButton(QStringLiteral("Replace"), body);
    mReplaceButton->setToolTip(QStringLiteral("Replace selected text with the replacement text"));
    // The doubled ampersand in the next caption shows as one; a single one would mark a shortcut
    // letter.
    placeControl(mReplaceButton, 205, 114, 80, 24);
    mReplaceAndFind = new QPushButton(QStringLiteral("Replace && Find"), body);
    mReplaceAndFind->setToolTip(QStringLiteral("Replace selected text and find next occurrence of the find text"));
    placeControl(mReplaceAndFind, 297, 114, 118, 24);
    mNext = new QPushButton(QStringLiteral("Next"), body);
    mNext->setToolTip(QStringLiteral("find next occurrence of the find text"));
    mNext->setDefault(true);
    placeControl(mNext, 427, 114, 80, 24);
    // The size hint is the body plus the menu bar, so it is taken after both are in the layout.
    setFixedSize(sizeHint());

    State &state = shared();
    windowSlot() = this;
    mFind->setEditText(state.lastSearchTerm);
    mReplace->setEditText(state.lastReplaceTerm);
    mWrapAround->setChecked(state.lastWrapAroundValue);
    mIgnoreCase->setChecked(state.lastIgnoreCaseValue);
    // A negative coordinate counts as not stored and keeps the present one: with lastLeft 40 and
    // lastTop -1 the window moves to (40, y()).
    if (state.lastLeft >= 0 || state.lastTop >= 0)
        move(state.lastLeft >= 0 ? state.lastLeft : x(), state.lastTop >= 0 ? state.lastTop : y());
    mFind->addItems(state.findTerms);
    mReplace->addItems(state.replaceTerms);
    // Filling an empty editable box selects its first entry and overwrites the edit text, so the
    // last terms are put in again after addItems.
    mFind->setEditText(state.lastSearchTerm);
    mReplace->setEditText(state.lastReplaceTerm);

    // Connected only after the boxes are filled; earlier, the first history entry would have
    // replaced the last term in the shared state.
    QObject::connect(mFind, &QComboBox::editTextChanged, [](const QString &t) { shared().lastSearchTerm = t; });
    QObject::connect(mReplace, &QComboBox::editTextChanged, [](const QString &t) { shared().lastReplaceTerm = t; });
    QObject::connect(mIgnoreCase, &QCheckBox::toggled, [](bool on) { shared().lastIgnoreCaseValue = on; });
    QObject::connect(mWrapAround, &QCheckBox::toggled, [](bool on) { shared().lastWrapAroundValue = on; });
    QObject::connect(mReplaceAll, &QPushButton::clicked, [] { replaceAll(); });
    QObject::connect(mReplaceButton, &QPushButton::clicked, [] { replace(); });
    QObject::connect(mReplaceAndFind, &QPushButton::clicked, [] { replaceAndFind(); });
    QObject::connect(mNext, &QPushButton::clicked, [] { findNext(); });
    // With an editable box the keys go to its line edit, so the filter is needed there as well as
    // on the box.
    mFind->installEventFilter(this);
    if (mFind->lineEdit())
        mFind->lineEdit()->installEventFilter(this);
}

FindWindow::~FindWindow()
{
    remember();
}

// Runs from closeEvent and again from the destructor, and only the first call counts, because it
// empties the slot. A closed window awaiting deletion thus cannot overwrite the state or slot of a
// newer one. x() and y() include the window frame, as move() expects.
void FindWindow::remember()
{
    if (windowSlot() != this)
        return;
    shared().lastLeft = x();
    shared().lastTop = y();
    windowSlot() = nullptr;
}

void FindWindow::closeEvent(QCloseEvent *event)
{
    remember();
    QWidget::closeEvent(event);
}

// Clears the last result so an old "Not Found" does not stand beside a new operation.
void FindWindow::takeOptions()
{
    mResults->clear();
    shared().lastIgnoreCaseValue = mIgnoreCase->isChecked();
    shared().lastWrapAroundValue = mWrapAround->isChecked();
}

// The entry point for button, menu and keys. An empty find box beeps and stops before the history
// is touched; this test is made only with a window open.
bool FindWindow::findNext()
{
    if (FindWindow *open = windowSlot()) {
        open->takeOptions();
        if (open->mFind->currentText().isEmpty()) {
            Prompts::Beep();
            return false;
        }
    }
    return findNext(shared().lastIgnoreCaseValue, shared().lastWrapAroundValue, true, -1);
}

// Without a focused field it returns false silently. The term enters the history before the
// search, so a term that is not found is kept too. A negative result from Find means no match.
bool FindWindow::findNext(bool ignoreCase, bool wrapAround, bool redraw, int startOffset)
{
    CodeEditField *field = CodeEditField::CurrentFocusedField();
    if (!field)
        return false;
    addFindTerm();
    if (field->Find(shared().lastSearchTerm, ignoreCase, wrapAround, redraw, startOffset) < 0) {
        Prompts::Beep();
        if (FindWindow *open = windowSlot())
            open->mResults->setText(QStringLiteral("Not Found"));
        return false;
    }
    return true;
}

// Puts the replacement in place of whatever is selected; the selection is not compared with the
// find term.
void FindWindow::replace()
{
    if (FindWindow *open = windowSlot())
        open->takeOptions();
    CodeEditField *field = CodeEditField::CurrentFocusedField();
    if (!field)
        return;
    addReplaceTerm();
    field->setSelText(shared().lastReplaceTerm);
    field->Redraw(false);
}

void FindWindow::replaceAndFind()
{
    replace();
    findNext();
}

int FindWindow::replaceAll()
{
    // Held in a QPointer because the field may be destroyed while ReplaceAll runs; it is tested
    // again before repainting is turned back on.
    QPointer<CodeEditField> field = CodeEditField::CurrentFocusedField();
    if (!field)
        return 0;
    const int eventID = int(Clock::ticks());
    addFindTerm();
    addReplaceTerm();
    // Must be paired with the reset below: painting is held back during the run, and one Redraw
    // then shows the whole result.
    field->setIgnoreRepaint(true);
    const int count =
        field->ReplaceAll(shared().lastSearchTerm, shared().lastReplaceTerm, shared().lastIgnoreCaseValue, eventID);
    // The search past the last occurrence finds nothing, as a Find Next would.
    Prompts::Beep();
    if (FindWindow *open = windowSlot())
        open->mResults->setText(QStringLiteral("Not Found"));
    if (!field)
        return count;
    field->setIgnoreRepaint(false);
    field->Redraw(false);
    // Overwrites the "Not Found" set above when something changed, so three replacements end as "3
    // Replaced" and none leaves "Not Found".
    if (count > 0)
        if (FindWindow *open = windowSlot())
            open->mResults->setText(QStringLiteral("%1 Replaced").arg(count));
    return count;
}

void FindWindow::useTextForFind(const QString &text)
{
    if (text.isEmpty()) {
        Prompts::Beep();
        return;
    }
    // With a window open, editTextChanged already stores the text; the assignment below covers the
    // case without one. Empty text leaves the old term in place.
    if (FindWindow *open = windowSlot())
        open->mFind->setEditText(text);
    shared().lastSearchTerm = text;
}

void FindWindow::addFindTerm()
{
    FindWindow *open = windowSlot();
    addTerm(shared().findTerms, shared().lastSearchTerm, open ? open->mFind : nullptr);
    // Written only on a difference, since setting the same text again would still move the caret
    // and drop the selection in the box.
    if (open && open->mFind->currentText() != shared().lastSearchTerm)
        open->mFind->setEditText(shared().lastSearchTerm);
}

void FindWindow::addReplaceTerm()
{
    FindWindow *open = windowSlot();
    addTerm(shared().replaceTerms, shared().lastReplaceTerm, open ? open->mReplace : nullptr);
    if (open && open->mReplace->currentText() != shared().lastReplaceTerm)
        open->mReplace->setEditText(shared().lastReplaceTerm);
}

// Names are matched without regard to case. False means that the item was not handled here.
bool FindWindow::MenuAction(const QString &itemName)
{
    const auto is = [&](const char *name) { return itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("FileClose"))
        close();
    else if (is("FindFindNext"))
        findNext();
    else if (is("FindReplace"))
        replace();
    else if (is("FindReplaceFindNext"))
        replaceAndFind();
    else
        return false;
    return true;
}

void FindWindow::MenuEnable()
{
    for (const char *name : {"FileClose", "FindFindNext", "FindReplace", "FindReplaceFindNext"})
        if (QAction *item = Menu1::instance()->Item(QString::fromLatin1(name)))
            item->setEnabled(true);
}

void FindWindow::keyPressEvent(QKeyEvent *event)
{
    // close() passes through closeEvent, so Escape saves the position as well.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // A plain window: Return presses the default button as in a dialog.
    if (DialogKeys::Press(this, *event))
        return;
    QWidget::keyPressEvent(event);
}

bool FindWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool command = key->modifiers().testFlag(Qt::ControlModifier);
        // Ctrl+Return in the find box searches and closes in one stroke. Returning true keeps the
        // key from also pressing the default button, which would search twice. Deletion on close
        // is deferred, so the object still exists at the return.
        if (command && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            findNext();
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
