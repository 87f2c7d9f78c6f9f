/*
 * Builds and runs the modal dialog for one prompt description. Show calls Build, which walks the
 * control descriptions; each calls back into an Add method here, and PlaceNewControl stacks the
 * widgets in a single column. The column's lower end, currentTop, drives the window's height, and
 * the buttons follow the bottom edge. OK has the descriptions read their widgets before closing,
 * Cancel closes without that, and Show then records which button was pressed.
 */
#include "ui/windows/zazizirudideduw.h"

#include "core/globalmodule.h"
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/windows/promptrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

using PromptRows::Sized;

// The least height setHeight accepts; the buttons then stand at 64 - 40 = 24.
constexpr int kMinimumHeight = 64;

} // namespace

ZaziziRudideduW::ZaziziRudideduW(QWidget *parent)
    : UndoWindowClass(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The window grows with its controls; the user can neither resize nor zoom it.
    setFixedSize(350, 100);

    MessageST = new ExpandingStaticText(this);
    MessageST->setGeometry(20, 9, 310, 22);
    MessageST->Bold = true;
    MessageST->TextSize = 12;
    MessageST->Alignment = 1;

    OkayB = new QPushButton(QStringLiteral("Ok"), this);
    OkayB->setDefault(true);
    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setAutoDefault(false);
    connect(OkayB, &QPushButton::clicked, this, [this] { OkayB_Action(); });
    connect(CancelB, &QPushButton::clicked, this, [this] { CancelB_Action(); });
    // Needs both buttons to exist, so it comes after they are created.
    placeButtons();
}

void ZaziziRudideduW::resizeEvent(QResizeEvent *event)
{
    UndoWindowClass::resizeEvent(event);
    placeButtons();
}

void ZaziziRudideduW::setHeight(int h)
{
    // A hidden window gets no resize event: the buttons are placed here too.
    setFixedSize(width(), std::max(h, kMinimumHeight));
    placeButtons();
}

void ZaziziRudideduW::placeButtons()
{
    // Measured from the bottom edge: at height 100 both stand at 60. OK ends at 330, leaving the
    // 20 pixel margin that the column also has.
    OkayB->setGeometry(250, height() - 40, 80, 20);
    CancelB->setGeometry(158, height() - 40, 80, 20);
}

// Applies act to each control description in turn. Entries of another type are skipped, and a
// missing description or dictionary means there is nothing to do.
void ZaziziRudideduW::forEachControl(const std::function<void(ZaziziRudideduControlBaseClass &)> &act)
{
    const DictionaryPtr controls = mZaziziRudidedu ? mZaziziRudidedu->mControls() : nullptr;
    if (!controls)
        return;
    const QList<Variant> entries = controls->values(); // taken once, before the walk
    for (const Variant &entry : entries) {
        if (const auto control = entry.as<ZaziziRudideduControlBaseClass>())
            act(*control);
    }
}

// Must run before ShowModal, and expects a description that is not null; Show has checked that.
void ZaziziRudideduW::Build(const std::shared_ptr<ZaziziRudideduClass> &zaziziRudidedu)
{
    mZaziziRudidedu = zaziziRudidedu;
    MessageST->setText(zaziziRudidedu->mMessage());
    // Read after the text is set, so the column starts below the message at whatever height it
    // then has.
    currentTop = MessageST->y() + MessageST->height();
    mCurrentTabIndex = 0;
    forEachControl([this](ZaziziRudideduControlBaseClass &control) { control.LoadControl(*this); });
    // OK comes before Cancel because Cancel's visibility depends on it. isVisibleTo is used
    // because the dialog itself is still hidden, and isVisible would report false for both
    // buttons.
    OkayB->setVisible(zaziziRudidedu->mButtonOk_Show());
    OkayB->setText(zaziziRudidedu->mButtonOk_Name());
    const bool cancelShown = zaziziRudidedu->mButtonCancel_Show();
    CancelB->setText(zaziziRudidedu->mButtonCancel_Name());
    // A dialog without either button could never be left: it keeps Cancel.
    CancelB->setVisible(cancelShown || !OkayB->isVisibleTo(this));
    if (CancelB->text().isEmpty())
        CancelB->setText(QStringLiteral("Cancel"));
}

void ZaziziRudideduW::Show(const std::shared_ptr<ZaziziRudideduClass> &zaziziRudidedu)
{
    if (!zaziziRudidedu) {
        GlobalModule::xERROR(QStringLiteral("ZaziziRudideduW.Show: zaziziRudidedu = Nil"));
        close();
        return;
    }
    Build(zaziziRudidedu);
    ShowModal();
    // ShowModal returns only once the dialog has closed, so the button's name is final here.
    zaziziRudidedu->setMButtonPressed(mButtonPressed);
}

QWidget *ZaziziRudideduW::addLabel(const QString &prompt)
{
    auto *label = new QLabel(prompt, this);
    label->setFont(Sized(label->font(), 10));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The width lasts only until PlaceNewControl stretches the label across the column.
    label->resize(36, 16);
    label->show();
    return label;
}

QWidget *ZaziziRudideduW::AddEditFieldControl(const QString &prompt, const QString &text)
{
    QWidget *label = addLabel(prompt);
    ExpandingEditField *field = PromptRows::NewPromptEF(this);
    // Lets eventFilter see the field's keys before the field does, so that Return can mean OK.
    field->installEventFilter(this);
    connect(field, &ExpandingEditField::EditfieldExpanded, this,
            [this, field](int amount) { PromptEF_EditfieldExpanded(field, amount); });
    // Placed first and grown after, so a long value keeps the column in order.
    PlaceNewControl(label, false);
    PlaceNewControl(field, true);
    field->show();
    // Set once the signal is connected and the field has its place, so growth reported for this
    // text shifts currentTop before the next control is added.
    field->setPlainText(text);
    return field;
}

QWidget *ZaziziRudideduW::AddCheckBoxControl(const QString &prompt, bool state)
{
    auto *box = new QCheckBox(this);
    box->setFont(Sized(box->font(), 10));
    box->resize(67, 20);
    box->setChecked(state);
    box->show();
    box->setText(prompt);
    PlaceNewControl(box, true);
    return box;
}

QWidget *ZaziziRudideduW::AddMenuControl(const QString &prompt, const VariantListPtr &options, const QString &text)
{
    QWidget *label = addLabel(prompt);
    auto *menu = new QComboBox(this);
    menu->setFont(Sized(menu->font(), 12));
    menu->resize(40, 20);
    menu->show();
    // Stays -1 when no option matches. With rows A, B, A and the value A, the last match wins and
    // index 2 is chosen.
    int chosen = -1;
    if (!options) {
        GlobalModule::xERROR(QStringLiteral("variantlistclass = Nil"));
    } else {
        for (const Variant &option : options->ListData) {
            const QString row = option.toString();
            menu->addItem(row);
            if (Text::Equals(row, text))
                chosen = menu->count() - 1;
        }
    }
    // QComboBox selects its first row by itself when rows are added; setting -1 explicitly undoes
    // that.
    menu->setCurrentIndex(chosen);
    PlaceNewControl(label, false);
    PlaceNewControl(menu, true);
    return menu;
}

QWidget *ZaziziRudideduW::AddColorControl(const QString &prompt, Color colour)
{
    QWidget *label = addLabel(prompt);
    auto *button = new SelectColorButton(this);
    button->resize(22, 18);
    button->setFocusPolicy(Qt::NoFocus);
    button->bordercolor = Color(0, 0, 0);
    button->innerthinborder = Color(0, 0, 0);
    button->theColor = colour;
    button->MouseDown = [](int, int) { return true; };
    button->show();
    // The label goes in first, with the smaller step of a group still open, so that the button
    // lands beneath it.
    PlaceNewControl(label, false);
    PlaceNewControl(button, true);
    return button;
}

// Puts a control at the column's end and advances the end past it. A check box 20 high placed at
// 31 moves currentTop to 31 + 20 + 4 = 55 and makes the window 105 high; the buttons then stand at
// 65, 10 below the column.
void ZaziziRudideduW::PlaceNewControl(QWidget *control, bool endsGroup)
{
    // A colour button keeps its own size; everything else fills the width between the two margins,
    // 350 - 40 = 310.
    if (!qobject_cast<SelectColorButton *>(control))
        control->resize(width() - 40, control->height());
    control->move(20, currentTop);
    // Labels and colour buttons take no focus, so the tab chain links the controls around them in
    // the order they were placed.
    if (control->focusPolicy() != Qt::NoFocus) {
        if (mLastPlaced)
            setTabOrder(mLastPlaced, control);
        mLastPlaced = control;
    }
    ++mCurrentTabIndex;
    currentTop += control->height() + (endsGroup ? 4 : 6);
    setHeight(currentTop + 50);
}

// The four readers answer with a neutral value, such as "" or black, for null or a widget of the
// wrong kind.
QString ZaziziRudideduW::EditFieldText(QWidget *field) const
{
    const auto *edit = qobject_cast<ExpandingEditField *>(field);
    return edit ? edit->toPlainText() : QString();
}

bool ZaziziRudideduW::CheckBoxState(QWidget *box) const
{
    const auto *check = qobject_cast<QCheckBox *>(box);
    return check && check->isChecked();
}

QString ZaziziRudideduW::MenuChoice(QWidget *menu) const
{
    const auto *combo = qobject_cast<QComboBox *>(menu);
    return combo && combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

Color ZaziziRudideduW::ColorOf(QWidget *button) const
{
    const auto *swatch = qobject_cast<SelectColorButton *>(button);
    return swatch ? swatch->theColor : Color(0, 0, 0);
}

void ZaziziRudideduW::UnloadControls()
{
    forEachControl([this](ZaziziRudideduControlBaseClass &control) { control.UnloadControl(*this); });
}

void ZaziziRudideduW::OkayB_Action()
{
    mButtonPressed = QStringLiteral("Ok");
    // Has to happen while the widgets still exist and before Show returns to the caller, who then
    // finds the answers in the description.
    UnloadControls();
    close();
}

void ZaziziRudideduW::CancelB_Action()
{
    // Nothing is unloaded, so the description keeps the values it had before the dialog opened.
    mButtonPressed = QStringLiteral("Cancel");
    close();
}

// Opens up room when a field grows: with an amount of 14, the window, the column's end and each
// control below the field move down by 14.
void ZaziziRudideduW::PromptEF_EditfieldExpanded(ExpandingEditField *field, int amount)
{
    setHeight(height() + amount);
    currentTop += amount;
    const int top = field->y();
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The buttons are skipped because setHeight has already placed them; shifting them here
        // would move them twice.
        if (child == field || qobject_cast<QPushButton *>(child))
            continue;
        // Compares top edges, so the field's own label and whatever stands above it stay in place.
        if (top < child->y())
            child->move(child->x(), child->y() + amount);
    }
}

bool ZaziziRudideduW::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<ExpandingEditField *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Return passes through to the field, as does the keypad's Enter, which Qt reports
        // as Key_Enter.
        if (key->key() == Qt::Key_Return && !(key->modifiers() & Qt::ShiftModifier)) {
            OkayB_Action();
            // Returning true stops the key here; otherwise the field would also receive the
            // Return.
            return true;
        }
    }
    return UndoWindowClass::eventFilter(watched, event);
}

// Sees the keys that the focused control has left unhandled.
void ZaziziRudideduW::keyPressEvent(QKeyEvent *event)
{
    // Escape always cancels, whatever buttons the script shows.
    if (event->key() == Qt::Key_Escape) {
        CancelB_Action();
        return;
    }
    UndoWindowClass::keyPressEvent(event);
}
