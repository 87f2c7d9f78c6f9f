/*
 * Lays out a fixed row of format controls and passes their clicks to one linked text field.
 * SetupMyEditField() makes the link in both directions: commands go out through field(), which
 * checks the link first, and the style to display comes in through ShowBold() and its siblings.
 * The size box has a path of its own: eventFilter() hands its key presses to sizeKey(), and
 * applySize() turns the typed number into a size change. Until a field is linked, a command
 * reports an error and changes nothing.
 */
#include "notes/widgets/styledtextbuttonscontainer.h"

#include "core/globalmodule.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/selectcolorbutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

StyledTextButtonsContainer::StyledTextButtonsContainer(QWidget *parent) : QWidget(parent)
{
    setFixedSize(212, 20);
    setFocusPolicy(Qt::NoFocus);
    NotesBoldB = bevel(QStringLiteral("Bd"), 1, 10, true);
    QFont f = NotesBoldB->font();
    f.setBold(true);
    NotesBoldB->setFont(f);
    NotesItalicB = bevel(QStringLiteral("It"), 28, 10, true);
    f = NotesItalicB->font();
    f.setItalic(true);
    NotesItalicB->setFont(f);
    NotesUnderlineB = bevel(QStringLiteral("Un"), 55, 10, true);
    f = NotesUnderlineB->font();
    f.setUnderline(true);
    NotesUnderlineB->setFont(f);
    NotesSizePlusB = bevel(QStringLiteral("S+"), 82, 12, false);
    NotesSizeMinusB = bevel(QStringLiteral("S-"), 109, 9, false);

    NotesColorB = new SelectColorButton(this);
    NotesColorB->setObjectName(QStringLiteral("NotesColorB"));
    NotesColorB->setGeometry(136, 1, 22, 18);
    NotesColorB->theColor = Color(0, 0, 0);
    NotesColorB->MouseDown = [](int, int) { return true; };

    // One line of plain digits: no wrapping, no scroll bars, Tab moves on.
    NotesTextSizeEF = new SelectAllEditField_Generic(this);
    NotesTextSizeEF->setObjectName(QStringLiteral("NotesTextSizeEF"));
    NotesTextSizeEF->setGeometry(164, 1, 28, 18);
    NotesTextSizeEF->setLineWrapMode(QTextEdit::NoWrap);
    NotesTextSizeEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NotesTextSizeEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NotesTextSizeEF->setTabChangesFocus(true);
    NotesTextSizeEF->document()->setDocumentMargin(1);
    f = NotesTextSizeEF->font();
    f.setPointSize(10);
    NotesTextSizeEF->setFont(f);
    NotesTextSizeEF->installEventFilter(this);
    connect(NotesTextSizeEF, &SelectAllEditField_Generic::GotFocus, this, [this] {
        // Queued, so that it runs after the event that brought the focus: a mouse press would
        // otherwise place the cursor afterwards and undo the selection.
        QMetaObject::invokeMethod(NotesTextSizeEF, &QTextEdit::selectAll, Qt::QueuedConnection);
    });
    // Leaving the box by any route applies a changed size. The comparison keeps an untouched box
    // from issuing a style command.
    connect(NotesTextSizeEF, &SelectAllEditField_Generic::LostFocus, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesTextSizeEF.LostFocus: myEditField = nil"))
            if (typedSize() != ef->selTextSize())
                applySize(ef);
    });

    NotesTextSizeST = new QLabel(QStringLiteral("pt."), this);
    NotesTextSizeST->setGeometry(196, 0, 20, 20);
    NotesTextSizeST->setFont(f);

    // clicked follows a user's click but not setChecked(), so ShowBold() can update the button
    // without sending a command back to the field. The button has already toggled by now, so
    // isChecked() is the wanted state.
    connect(NotesBoldB, &QToolButton::clicked, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesBoldB1: myEditField = nil"))
            ef->SetBold(NotesBoldB->isChecked());
    });
    connect(NotesItalicB, &QToolButton::clicked, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesItalicB.Action: myEditField = nil"))
            ef->SetItalic(NotesItalicB->isChecked());
    });
    connect(NotesUnderlineB, &QToolButton::clicked, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesUnderlineB.Action: myEditField = nil"))
            ef->SetUnderline(NotesUnderlineB->isChecked());
    });
    // The limit is tested before the step: 999 still goes to 1000, and there the button stops
    // having an effect.
    connect(NotesSizePlusB, &QToolButton::clicked, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesSizePlusB.Action: myEditField = nil"))
            if (ef->selTextSize() < kMaxSize)
                ef->AdjustSelTextSize(1);
    });
    connect(NotesSizeMinusB, &QToolButton::clicked, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesSizeMinusB.Action: myEditField = nil"))
            if (ef->selTextSize() > kMinSize)
                ef->AdjustSelTextSize(-1);
    });
    connect(NotesColorB, &SelectColorButton::ColorChanged, this, [this] {
        if (SelectAllEditField *ef = field("StyledTextButtonsContainer.NotesColorB.MouseUp: myEditField = nil"))
            ef->SetColor(NotesColorB->theColor);
    });
}

QToolButton *StyledTextButtonsContainer::bevel(const QString &caption, int left, int captionSize, bool toggles)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setGeometry(left, 1, 22, 18);
    button->setCheckable(toggles);
    // A click must not take the keyboard focus from the text field whose selection it formats.
    button->setFocusPolicy(Qt::NoFocus);
    QFont f = button->font();
    f.setPointSize(captionSize);
    button->setFont(f);
    return button;
}

// myEditField is a QPointer, so it reads as null both before a field is linked and after the
// linked one is destroyed. Callers must test the result.
SelectAllEditField *StyledTextButtonsContainer::field(const char *message) const
{
    if (!myEditField)
        GlobalModule::xERROR(QString::fromLatin1(message));
    return myEditField;
}

void StyledTextButtonsContainer::SetupMyEditField(SelectAllEditField *ef)
{
    // A null argument leaves an earlier link in place.
    if (!ef) {
        GlobalModule::xERROR(QStringLiteral("StyledTextButtonsContainer.SetMyEditField: ef = nil"));
        return;
    }
    myEditField = ef;
    ef->SetupStyledTextButtons(this);
}

void StyledTextButtonsContainer::EnableControls(bool enabled)
{
    // The list's type is spelled out because the controls are pointers to different classes, from
    // which no common type would be deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{NotesBoldB, NotesItalicB, NotesUnderlineB, NotesSizePlusB,
                                                             NotesSizeMinusB, NotesColorB, NotesTextSizeEF,
                                                             NotesTextSizeST})
        control->setEnabled(enabled);
}

void StyledTextButtonsContainer::ShowBold(bool on) { NotesBoldB->setChecked(on); }
void StyledTextButtonsContainer::ShowItalic(bool on) { NotesItalicB->setChecked(on); }
void StyledTextButtonsContainer::ShowUnderline(bool on) { NotesUnderlineB->setChecked(on); }

void StyledTextButtonsContainer::ShowColor(Color colour)
{
    NotesColorB->theColor = colour;
    // Assigning theColor is a plain store, so the repaint is asked for here.
    NotesColorB->update();
}

// A size below 1 is shown as an empty box, which typedSize() reads back as 0.
void StyledTextButtonsContainer::SetFontSizeField(int size)
{
    NotesTextSizeEF->setPlainText(size < 1 ? QString() : QString::number(size));
}

int StyledTextButtonsContainer::typedSize() const
{
    // A long digit string reads as the largest size, not as a wrapped number.
    const QString text = NotesTextSizeEF->toPlainText().trimmed();
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Only blank text counts as 0; other text that fails to parse gives 1000, whether it has too
    // many digits or is no number at all.
    if (!ok)
        return text.isEmpty() ? 0 : kMaxSize;
    // Clamped while still 64 bits wide, so 5000000000 becomes 1000 before the narrowing to int. A
    // negative number becomes 0.
    return int(std::clamp<qlonglong>(value, 0, kMaxSize));
}

// The field takes a difference, not a size: with 24 typed and a selection at 18 it is told to
// adjust by 6. A typed 0 is raised to 1 first.
void StyledTextButtonsContainer::applySize(SelectAllEditField *ef)
{
    const int target = qBound(kMinSize, typedSize(), kMaxSize);
    ef->AdjustSelTextSize(target - ef->selTextSize());
}

// Returns true when the key is used up and must not reach the size box, false to let the box
// handle it as usual.
bool StyledTextButtonsContainer::sizeKey(int key, const QString &text)
{
    // May be null here; each branch below calls field() before it uses ef.
    SelectAllEditField *ef = myEditField;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!field("StyledTextButtonsContainer.NotesTextSizeEF.KeyDown: myEditField = nil"))
            return false;
        // Applied before the focus moves, because moving it runs the LostFocus handler, which
        // compares the typed size with the selection's.
        applySize(ef);
        ef->setFocus();
        return true;
    }
    if (key == Qt::Key_Tab) {
        if (!field("StyledTextButtonsContainer.NotesTextSizeEF.KeyDown: myEditField = nil"))
            return false;
        // With nothing to apply, Tab goes on to the box, where setTabChangesFocus() makes it move
        // the focus. With a changed size the focus goes to the text field instead.
        if (typedSize() == ef->selTextSize())
            return false;
        applySize(ef);
        ef->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (!field("StyledTextButtonsContainer.NotesTextSizeEF.KeyDown: myEditField = nil"))
            return false;
        // The box must show the selection's size again before it loses focus; otherwise the
        // LostFocus handler would apply the number being abandoned.
        SetFontSizeField(ef->selTextSize());
        ef->setFocus();
        return true;
    }
    // isDigit() also accepts digits of other scripts; the test against 128 leaves only 0 to 9.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128)
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return false;
    default:
        // Swallows whatever else is pressed, letters and punctuation included.
        return true;
    }
}

bool StyledTextButtonsContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NotesTextSizeEF && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        return sizeKey(key->key(), key->text());
    }
    return QWidget::eventFilter(watched, event);
}
