/*
 * Runs the single preferences window from opening to closing and answers the user's edits while it
 * is open. The constructor builds the controls, loads and applies the values and then connects the
 * signals; positions follow when the window is shown. The handlers update what is on screen, such
 * as the sample button, the sound names and the enabled states, and leave storing to OK. While
 * mFinishing is set, Cancel and closing do nothing. The shared window pointer is cleared on
 * closing, so the next request builds a fresh window.
 */
#include "roller/preferences/preferencesw.h"

#include "core/prompts.h"
#include "roller/button_vl.h"
#include "roller/preferences/preferencesnumbers.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/fittingfont.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/shell/sounds.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// The QPointer becomes null by itself when the window is deleted, so it can't be left dangling.
QPointer<PreferencesW> &theWindow()
{
    static QPointer<PreferencesW> w;
    return w;
}

constexpr int kMostDecimalPlaces = 34;
// The sound names' size where they fit (see the layout).
constexpr double kSoundNamePoints = 10;
// One digit more than the limit of 34 needs, so a value such as 120 can be typed and is then
// replaced by 34.
constexpr int kDecimalPlacesDigits = 3;

// The decimal places field's mask: digits only, at most three. Editing and
// arrow keys (no printable text) always pass.
bool decimalPlacesKeyRefused(const SA_NumEditField &field, const QString &key)
{
    if (key.size() != 1 || !key.at(0).isPrint())
        return false;
    if (!key.at(0).isDigit())
        return true;
    // Selected characters don't count, as the typed key replaces them: with 123 and nothing
    // selected a digit is refused, with two of the three selected it is accepted.
    const QTextCursor cursor = field.textCursor();
    const qsizetype kept = field.toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart());
    return kept >= kDecimalPlacesDigits;
}

bool isReturn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// A window that is already open is returned as it stands, neither reloaded nor raised. The pointer
// is good only until the window closes, which deletes it.
PreferencesW *PreferencesW::PreferencesW_()
{
    if (!theWindow()) {
        auto *w = new PreferencesW;
        w->setAttribute(Qt::WA_DeleteOnClose);
        theWindow() = w;
        w->show();
    }
    return theWindow();
}

PreferencesW *PreferencesW::IfOpen()
{
    return theWindow();
}

// One set of hooks for the whole program. They start empty, so each must be tested before it is
// called.
PreferencesW::ChatWindowHooks &PreferencesW::ChatWindow()
{
    static ChatWindowHooks hooks;
    return hooks;
}

PreferencesW::PreferencesW()
    : UndoWindowClass(nullptr,
                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    CreateControls();
    // The values first, then the rules that follow them, applied once; only
    // then do the controls' handlers listen to the user.
    LoadValues();
    ApplyRules();
    ConnectHandlers();
    FocusFirstField();
}

PreferencesW::~PreferencesW()
{
    // Deletion comes some time after closing, and a new window may be registered by then; its
    // pointer must not be wiped.
    if (theWindow() == this)
        theWindow() = nullptr;
}

void PreferencesW::showEvent(QShowEvent *event)
{
    // The tab panel has laid out its pages by now.
    PlaceOnPages();
    // Comes after the placing, because the text is fitted to the size the label has on its page.
    FitSoundNames();
    UndoWindowClass::showEvent(event);
}

void PreferencesW::keyPressEvent(QKeyEvent *event)
{
    // Escape presses nothing; Return presses OK, the default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    UndoWindowClass::keyPressEvent(event);
}

void PreferencesW::closeEvent(QCloseEvent *event)
{
    // OK is storing; a close from outside meanwhile would pull the window away under it.
    if (mFinishing) {
        event->ignore();
        return;
    }
    // Any other close (the window manager's included) is Cancel: nothing is stored.
    UndoWindowClass::closeEvent(event);
    // Cleared already here because the deletion waits for the event loop; until then
    // PreferencesW_() would hand out the closing window.
    if (event->isAccepted() && theWindow() == this)
        theWindow() = nullptr;
}

bool PreferencesW::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<SelectAllEditField *>(watched)
        && isReturn(static_cast<QKeyEvent *>(event))) {
        // The fields are one line: Return is OK's.
        OkayB->click();
        // Consumes the key, so no line break gets into the field. The click on a sound name below
        // is passed on instead.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == ReceiveMsgSoundST || watched == ReceivePvtMsgSoundST))
        PlaySoundOf(static_cast<QLabel *>(watched));
    return UndoWindowClass::eventFilter(watched, event);
}

// --- Handlers -------------------------------------------------------------------

void PreferencesW::CancelB_Action()
{
    if (mFinishing)
        return;
    close();
}

void PreferencesW::EnableMIN_MAX(bool enable)
{
    MinChatST->setEnabled(enable);
    MaxChatST->setEnabled(enable);
    ChatRefomatMaxEF->setEnabled(enable);
    ChatReformatMinEF->setEnabled(enable);
}

void PreferencesW::SoundRule(QCheckBox *box, QLabel *name, QPushButton *choose)
{
    name->setEnabled(box->isChecked());
    choose->setEnabled(box->isChecked());
}

void PreferencesW::ReceiveMsgSoundB_Action()
{
    ChooseSound(ReceiveMsgSoundST);
}

void PreferencesW::ReceivePvtMsgSoundB_Action()
{
    ChooseSound(ReceivePvtMsgSoundST);
}

// An empty choice beeps and keeps the old name. A chosen sound is shown, fitted again because its
// text may be longer, and played at once.
void PreferencesW::ChooseSound(QLabel *name)
{
    const QString chosen = Sounds::ChooseSoundFile();
    if (chosen.isEmpty()) {
        Prompts::Beep();
        return;
    }
    name->setText(chosen);
    FitSoundNames();
    Sounds::PlaySounds(chosen, 100);
}

void PreferencesW::FitSoundNames()
{
    for (QLabel *name : {ReceiveMsgSoundST, ReceivePvtMsgSoundST})
        FittingFont::Fit(name, kSoundNamePoints);
}

void PreferencesW::PlaySoundOf(const QLabel *name)
{
    if (!name->text().isEmpty())
        Sounds::PlaySounds(name->text(), 100);
}

void PreferencesW::ButtonStylePM_Change()
{
    Button_vl1->setStyle(ButtonStylePM->currentText());
}

// Recolours the sample button only; the swatch itself keeps the chosen value.
void PreferencesW::ButtonColorB_ColorChanged()
{
    Button_vl1->setMyColor(ButtonColorB->theColor.toQColor());
}

void PreferencesW::ChatColorB_MouseUp()
{
    ChatColor = ChatColorB->theColor;
}

// Builds the permitted text from what is in the field and writes it back if it differs. So 1a2b3
// becomes 123 and then 34, while 007 stays because its value is 7.
void PreferencesW::ResultDecimalPlacesEF_TextChange()
{
    const QString text = ResultDecimalPlacesEF->toPlainText();
    // The field's mask: at most three digits, whatever was pasted.
    QString masked;
    for (const QChar c : text) {
        if (masked.size() == kDecimalPlacesDigits)
            break;
        // isDigit also accepts the digits of other scripts, hence the second test for plain 0 to
        // 9.
        if (c.isDigit() && c.unicode() < 128)
            masked.append(c);
    }
    if (PreferencesNumbers::FieldNumber(masked) > kMostDecimalPlaces)
        masked = QString::number(kMostDecimalPlaces);
    // Also stops a repeat: if setting the text raises TextChange again, the second pass finds
    // nothing to correct.
    if (masked != text) {
        ShowText(ResultDecimalPlacesEF, masked);
        ResultDecimalPlacesEF->moveCursor(QTextCursor::End);
    }
}

void PreferencesW::DiceButtonCaptionSizeEF_TextChange()
{
    // Empty text gives 0 and a huge number the largest Integer, so the sample button gets a valid
    // qint32 at every keystroke.
    Button_vl1->setTextSize(PreferencesNumbers::FieldInteger(DiceButtonCaptionSizeEF->toPlainText()));
}

// Runs after loading, so filling the controls does not set off these handlers; ApplyRules has to
// bring the window into line before this.
void PreferencesW::ConnectHandlers()
{
    connect(OkayB, &QPushButton::clicked, this, &PreferencesW::OkayB_Action);
    connect(CancelB, &QPushButton::clicked, this, &PreferencesW::CancelB_Action);
    connect(ReformatChatCB, &QCheckBox::toggled, this, &PreferencesW::EnableMIN_MAX);
    connect(ReceiveMsgSoundCB, &QCheckBox::toggled, this,
            [this] { SoundRule(ReceiveMsgSoundCB, ReceiveMsgSoundST, ReceiveMsgSoundB); });
    connect(ReceivePvtMsgSoungCB, &QCheckBox::toggled, this,
            [this] { SoundRule(ReceivePvtMsgSoungCB, ReceivePvtMsgSoundST, ReceivePvtMsgSoundB); });
    connect(ReceiveMsgSoundB, &QPushButton::clicked, this, &PreferencesW::ReceiveMsgSoundB_Action);
    connect(ReceivePvtMsgSoundB, &QPushButton::clicked, this, &PreferencesW::ReceivePvtMsgSoundB_Action);
    connect(ButtonStylePM, &QComboBox::currentIndexChanged, this, &PreferencesW::ButtonStylePM_Change);
    // The swatches track a press only when their owner claims it.
    ButtonColorB->MouseDown = [](int, int) { return true; };
    ChatColorB->MouseDown = [](int, int) { return true; };
    connect(ButtonColorB, &SelectColorButton::ColorChanged, this, &PreferencesW::ButtonColorB_ColorChanged);
    connect(ChatColorB, &SelectColorButton::MouseUp, this, &PreferencesW::ChatColorB_MouseUp);
    connect(ResultDecimalPlacesEF, &SelectAllEditField::TextChange, this,
            &PreferencesW::ResultDecimalPlacesEF_TextChange);
    // True refuses the key. This stops wrong keys before they show, while the TextChange handler
    // catches text that was pasted.
    ResultDecimalPlacesEF->KeyDown = [this](const QString &key) {
        return decimalPlacesKeyRefused(*ResultDecimalPlacesEF, key);
    };
    connect(DiceButtonCaptionSizeEF, &SelectAllEditField::TextChange, this,
            &PreferencesW::DiceButtonCaptionSizeEF_TextChange);
}
