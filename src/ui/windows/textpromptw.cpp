/*
 * Runs a prompt for one text, either as a nested modal call or as a window that answers through a
 * token. Both forms of Show let SetupWindow size the window and fill one of two overlapping
 * fields, then put a fresh answer object in tp. Each change in a field is copied into tp at once,
 * so the buttons need not read the fields. OK goes to OkayB_Action, which answers the token if
 * there is one; the other buttons go to finish, which names the button and closes.
 */
#include "ui/windows/textpromptw.h"

#include "ui/controls/selectalleditfield.h"
#include "ui/windows/dialogkeys.h"
#include "ui/windows/promptowner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The design is 520 by 360; the controls keep these distances to the edges
// they are locked to.
constexpr int kDesignWidth = 520;
constexpr int kDesignHeight = 360;
constexpr int kMinimumSide = 100;
constexpr int kMaximumSide = 32000;
// Compared with the height of the whole window, not of the field: 149 gives the one-line field,
// 150 the multi-line one.
constexpr int kMultiLineFrom = 150;

SelectAllEditField *makeField(QWidget *parent)
{
    auto *field = new SelectAllEditField(parent);
    field->setStyled(false);
    field->setAllowUndo(true);
    QFont font = field->font();
    font.setPointSize(10);
    field->setFont(font);
    return field;
}

QPushButton *makeButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TextPromptW::TextPromptW(QWidget *parent)
    : UndoWindowClass(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // A hidden window gets its resize event only when it is shown, so this does not run layOut
    // before the controls below exist.
    setFixedSize(kDesignWidth, kDesignHeight);
    // close() must only hide the prompt: the modal Show still reads tp afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    TextEF = makeField(this);
    TextEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OkayB = makeButton(this, QStringLiteral("OK"));
    OkayB->setDefault(true);
    CancelB = makeButton(this, QStringLiteral("Cancel"));
    // Escape is the Cancel button's, wherever the focus is.
    DialogKeys::MarkCancel(CancelB);
    LabelST = new QLabel(this);
    LabelST->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelST->setWordWrap(true);
    QFont bold = LabelST->font();
    bold.setBold(true);
    LabelST->setFont(bold);
    sm_TextEF = makeField(this);
    sm_TextEF->setLineWrapMode(QTextEdit::NoWrap);
    sm_TextEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sm_TextEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Otherwise Tab would be typed into the text instead of moving the focus.
    sm_TextEF->setTabChangesFocus(true);
    sm_TextEF->SelectAllOnTab = true;
    sm_TextEF->installEventFilter(this);
    AlternateB = makeButton(this, QStringLiteral("Alternate Button"));
    AlternateB->hide();
    setTabOrder(TextEF, OkayB);
    setTabOrder(OkayB, CancelB);
    setTabOrder(CancelB, sm_TextEF);

    // tp is looked up at each change, so the one connection made here serves every later Show;
    // before the first Show there is no answer to write to.
    auto follow = [this](SelectAllEditField *field) {
        connect(field, &SelectAllEditField::TextChange, this, [this, field] {
            if (tp)
                tp->theText = field->toPlainText();
        });
    };
    follow(TextEF);
    follow(sm_TextEF);
    connect(OkayB, &QPushButton::clicked, this, [this] { OkayB_Action(); });
    connect(CancelB, &QPushButton::clicked, this, [this] { finish(QStringLiteral("Cancel")); });
    connect(AlternateB, &QPushButton::clicked, this, [this] { finish(QStringLiteral("AlternateButton")); });
    layOut();
}

// Width and height beyond the fixed margins go to the fields and the label, while the buttons keep
// their size and follow the bottom edge. At 520 by 360 TextEF is 484 by 269, Cancel starts at x
// 309 and OK at x 411, both at y 320.
void TextPromptW::layOut()
{
    const int w = width();
    const int h = height();
    TextEF->setGeometry(18, 39, w - 18 - 18, h - 39 - 52);
    sm_TextEF->setGeometry(20, 39, w - 20 - 16, h - 39 - 52);
    OkayB->setGeometry(w - 19 - 90, h - 20 - 20, 90, 20);
    CancelB->setGeometry(w - 121 - 90, h - 20 - 20, 90, 20);
    LabelST->setGeometry(20, 0, w - 20 - 19, 35);
    AlternateB->setGeometry(18, h - 20 - 20, 105, 20);
}

void TextPromptW::resizeEvent(QResizeEvent *event)
{
    UndoWindowClass::resizeEvent(event);
    layOut();
}

bool TextPromptW::eventFilter(QObject *watched, QEvent *event)
{
    // The one-line field takes no line ends: Return is the default button's.
    if (watched == sm_TextEF && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // click() takes the same path as the mouse, through the clicked connection to
            // OkayB_Action. The multi-line field has no such filter, so Return stays with it.
            OkayB->click();
            return true;
        }
    }
    return UndoWindowClass::eventFilter(watched, event);
}

void TextPromptW::SetupWindow(const QString &defaultText, const QString &label, int width, int height)
{
    LabelST->setText(label);
    // Only the caller sizes the prompt, within the design's bounds; the user
    // can neither resize nor zoom it.
    setFixedSize(std::clamp(width, kMinimumSide, kMaximumSide), std::clamp(height, kMinimumSide, kMaximumSide));
    // The parameter height hides the method, hence this->. A request for 40000 by 90 has become
    // 32000 by 100 by now, and 100 picks the one-line field.
    if (this->height() >= kMultiLineFrom) {
        TextEF->show();
        TextEF->setPlainText(defaultText);
        sm_TextEF->hide();
        TextEF->setFocus();
    } else {
        TextEF->hide();
        sm_TextEF->show();
        sm_TextEF->setPlainText(defaultText);
        sm_TextEF->selectAll();
        sm_TextEF->setFocus();
    }
}

std::shared_ptr<TextPromptClass> TextPromptW::Show(QWidget *parent, const QString &defaultText, const QString &label,
                                                   int width, int height)
{
    SetupWindow(defaultText, label, width, height);
    tp = std::make_shared<TextPromptClass>();
    // The field was filled before this answer existed, so without this line an unedited prompt
    // would answer an empty text.
    tp->theText = defaultText;
    if (parent) {
        // Placed over its parent window.
        const QRect over = parent->window()->geometry();
        // Needs the size SetupWindow has set. A parent at 100, 100 of 800 by 600 has its center at
        // 499, 399; a prompt of 520 by 360 has its own at 259, 179, so it moves to 240, 220.
        move(over.center() - rect().center());
    }
    // In front of the window it is about without being its child: a window
    // that closes while the prompt waits does not take the prompt along.
    PromptOwner::StandOver(this, PromptOwner::Over(parent));
    ShowModal();
    return tp;
}

void TextPromptW::Show(const DataNotifierPtr &notifier, const QString &defaultText, const QString &label, int width,
                       int height)
{
    SetupWindow(defaultText, label, width, height);
    tp = std::make_shared<TextPromptClass>();
    tp->theText = defaultText;
    // Set before the prompt appears, since its presence makes OK answer the token instead of
    // calling finish.
    returnData = notifier;
    PromptOwner::ShowInFront(this, PromptOwner::Of(notifier));
}

void TextPromptW::OkayB_Action()
{
    if (const DataNotifierPtr token = returnData) {
        token->myData = Variant(tp ? tp->theText : QString());
        token->Return_To_Sender(nullptr);
        close();
        return;
    }
    finish(QStringLiteral("Okay"));
}

void TextPromptW::finish(const QString &button)
{
    if (tp)
        tp->ButtonPressed = button;
    // Closing hides the window, and its hidden signal ends the loop in ShowModal. With a token
    // waiting, this path closes without returning it.
    close();
}
