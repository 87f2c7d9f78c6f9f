#include "ui/windows/multiprompter.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/variantsconvert.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/fittingfont.h"
#include "ui/windows/afterdialogs.h"
#include "ui/windows/dialogkeys.h"
#include "ui/windows/promptowner.h"
#include "ui/windows/promptrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

using PromptRows::Sized;

// The buttons' top edge lies this far above the window's bottom edge.
constexpr int kButtonsFromBottom = 40;

bool isTextKind(const Variant &v)
{
    const Variant::Type t = v.type();
    return t == Variant::TypeString || t == Variant::TypeInteger || t == Variant::TypeDouble;
}

} // namespace

MultiPrompter::MultiPrompter(QWidget *parent, Opening opening)
    : UndoWindowClass(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mOpening(opening)
{
    // The window grows with its rows; the user can neither resize nor zoom it.
    setFixedSize(350, 131);
    if (opening == Opening::Asked) {
        setWindowModality(Qt::ApplicationModal);
    } else {
        // Set before the window is first shown: the window system hears it
        // only when the native window is made.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // It has no owner to keep it above, so a window the user brings up
        // may bury it: it comes back over the program's windows whenever the
        // user turns to one, though never over a question or another prompt.
        // Clicked into, it comes over the message console, which floats up
        // over each window that comes to the front.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (!focus || !isVisible() || QApplication::activeModalWidget())
                return;
            QWidget *front = QWidget::find(focus->winId());
            if (front == this || !qobject_cast<MultiPrompter *>(front))
                raiseSoon();
        });
    }

    MessageST = new ExpandingStaticText(this);
    MessageST->setGeometry(20, 9, 310, 22);
    MessageST->Bold = true;
    MessageST->TextSize = 12;
    MessageST->Alignment = 1;

    PromptST0 = newPromptST(36);
    PromptST0->setText(QStringLiteral("Untitled"));
    PromptST0->hide();
    PromptEF0 = newPromptEF(54);
    PromptEF0->hide();
    PromptCB0 = newPromptCB(82);
    PromptCB0->hide();

    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setAutoDefault(false);
    DialogKeys::MarkCancel(CancelB);
    OkayB = new QPushButton(QStringLiteral("OK"), this);
    OkayB->setDefault(true);
    connect(CancelB, &QPushButton::clicked, this, [this] { CancelB_Action(); });
    connect(OkayB, &QPushButton::clicked, this, [this] { OkayB_Action(); });
    // One that comes while a modal dialog or a question waits would stand
    // in front of it, and every click and key would go to the dialog: it
    // waits until the user has answered that.
    if (opening == Opening::Unasked && AfterDialogs::DialogOpen())
        AfterDialogs::Run(this, [this] {
            show();
            // The window behind the closed dialog comes to the front, and
            // the console over it: the prompt stands over both, as one shown
            // at once does.
            raiseSoon();
        });
    else
        show();
}

void MultiPrompter::raiseSoon()
{
    // After the console's own raise, queued as the new front window came.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && !QApplication::activeModalWidget())
                raise();
        },
        Qt::QueuedConnection);
}

QLabel *MultiPrompter::newPromptST(int top)
{
    auto *label = new QLabel(this);
    label->setGeometry(20, top, 310, 16);
    label->setFont(Sized(label->font(), 10));
    return label;
}

ExpandingEditField *MultiPrompter::newPromptEF(int top)
{
    ExpandingEditField *field = PromptRows::NewPromptEF(this);
    field->move(20, top);
    field->installEventFilter(this);
    connect(field, &ExpandingEditField::EditfieldExpanded, this,
            [this, field](int amount) { PromptEF_EditfieldExpanded(field, amount); });
    return field;
}

QCheckBox *MultiPrompter::newPromptCB(int top)
{
    auto *box = new QCheckBox(QStringLiteral("Untitled"), this);
    box->setGeometry(20, top, 310, 20);
    box->setFont(Sized(box->font(), 12));
    return box;
}

void MultiPrompter::resizeEvent(QResizeEvent *event)
{
    UndoWindowClass::resizeEvent(event);
    // Both buttons keep to the bottom edge.
    CancelB->setGeometry(158, height() - kButtonsFromBottom, 80, 20);
    OkayB->setGeometry(250, height() - kButtonsFromBottom, 80, 20);
}

MultiPrompter *MultiPrompter::ShowNew(const VariantListPtr &vPrompts, const VariantListPtr &vInitialState,
                                      const DataNotifierPtr &token, const QString &message, Opening opening)
{
    // A window of its owner from the start: it is shown as it is made. An
    // unasked one stands on its own: a window the user closes meanwhile
    // must not take the waiting request with it.
    auto *prompter = new MultiPrompter(opening == Opening::Asked ? PromptOwner::Of(token) : nullptr, opening);
    prompter->setAttribute(Qt::WA_DeleteOnClose);
    prompter->Show(vPrompts, vInitialState, token, message);
    return prompter;
}

void MultiPrompter::Show(const VariantListPtr &vPrompts, const VariantListPtr &vInitialState,
                         const DataNotifierPtr &token, const QString &message)
{
    prompts = vPrompts;
    const int fieldOffset = PromptEF0->y() - PromptST0->y();
    const int oldMessageHeight = MessageST->height();
    MessageST->setText(message);
    PromptST0->move(PromptST0->x(), MessageST->y() + MessageST->height() + 4);
    PromptEF0->move(PromptEF0->x(), PromptST0->y() + PromptST0->height() + 4);
    setFixedSize(width(), height() + MessageST->height() - oldMessageHeight);
    int y = PromptST0->y();
    fields.clear();
    rowLabels.clear();

    const int promptBound = vPrompts ? vPrompts->UBound() : -1;
    const int valueBound = vInitialState ? vInitialState->UBound() : -1;
    if (promptBound != valueBound) {
        GlobalModule::xERROR(QStringLiteral("vPrompts.UBound() <> vInitialState.UBound()"));
        return;
    }
    QWidget *previous = nullptr;
    for (int i = 0; i <= promptBound; ++i) {
        const Variant initial = vInitialState->ListData.at(i);
        const QString prompt = vPrompts->ListData.at(i).toString();
        QWidget *control = nullptr;
        QLabel *label = nullptr;
        if (isTextKind(initial)) {
            label = newPromptST(y);
            label->setText(prompt);
            FittingFont::Fit(label, 10);
            label->show();
            y += fieldOffset;
            ExpandingEditField *field = newPromptEF(y);
            // Placed and shown first, so that it measures its lines at its
            // real width when the text grows it.
            field->show();
            field->setPlainText(initial.toString());
            y += 25 + (field->height() - PromptEF0->height());
            if (i == 0) {
                field->setFocus();
                field->selectAll();
            }
            control = field;
        } else if (initial.type() == Variant::TypeBoolean) {
            QCheckBox *box = newPromptCB(y);
            box->setText(prompt);
            FittingFont::Fit(box, 12);
            box->setChecked(Variants::VariantToBoolean(initial, Variant(qint32(0)), Variant(qint32(1))));
            box->show();
            if (i == 0)
                box->setFocus();
            y += 25;
            control = box;
        } else {
            GlobalModule::xERROR(QStringLiteral("Vartype not yet supported for MultiPrompter in MultiPrompter.Show()"));
            // Its place stays empty, so later answers keep their positions.
            fields.append(nullptr);
            rowLabels.append(nullptr);
            continue;
        }
        if (previous)
            setTabOrder(previous, control);
        previous = control;
        fields.append(control);
        rowLabels.append(label);
    }
    // Measured from the height, not from the buttons: a window not shown
    // yet has its buttons placed only when it is shown.
    setFixedSize(width(), y + kButtonsFromBottom);
    myDataNotifier = token;
    if (mOpening == Opening::Asked)
        PromptOwner::ShowInFront(this, PromptOwner::Of(token));
}

void MultiPrompter::SetPromptText(int row, const QString &text)
{
    if (row < 0 || row >= fields.size())
        return;
    if (QLabel *label = rowLabels.at(row)) {
        label->setText(text);
        FittingFont::Fit(label, 10);
    } else if (auto *box = qobject_cast<QCheckBox *>(fields.at(row))) {
        box->setText(text);
        FittingFont::Fit(box, 12);
    }
}

void MultiPrompter::OkayB_Action()
{
    auto answers = std::make_shared<VariantListClass>();
    for (int k = 0; k < fields.size(); ++k) {
        QWidget *control = fields.at(k);
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            answers->Append(Variant(box->isChecked()));
        } else if (auto *field = qobject_cast<ExpandingEditField *>(control)) {
            const QString text = field->toPlainText();
            const Variant prompt = prompts && k < prompts->Count() ? prompts->ListData.at(k) : Variant();
            switch (prompt.type()) {
            case Variant::TypeString:
                answers->Append(Variant(text));
                break;
            case Variant::TypeInteger:
                answers->Append(Variant(Variants::VariantToInteger(Variant(text), 0, 1)));
                break;
            case Variant::TypeDouble:
                answers->Append(Variant(Variants::VariantToDouble(Variant(text), 0, 1)));
                break;
            default:
                GlobalModule::xERROR(QStringLiteral("Uknown prompt type in MultiPrompter.OkayB.Action()"));
                answers->Append(Variant());
            }
        } else {
            // A row left out for an unsupported value answers nil in its place.
            answers->Append(Variant());
        }
    }
    if (Check) {
        const QString refused = Check(answers);
        if (!refused.isEmpty()) {
            Prompts::MsgBox_vl(refused);
            return;
        }
    }
    if (const DataNotifierPtr token = myDataNotifier) {
        token->myData = Variant(answers);
        token->Return_To_Sender(this);
    }
    close();
}

void MultiPrompter::CancelB_Action()
{
    close();
}

void MultiPrompter::PromptEF_EditfieldExpanded(ExpandingEditField *field, int amount)
{
    setFixedSize(width(), height() + amount);
    const int top = field->y();
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == field || qobject_cast<QPushButton *>(child) || !child->isVisibleTo(this))
            continue;
        if (child->y() > top)
            child->move(child->x(), child->y() + amount);
    }
}

bool MultiPrompter::PromptEF_KeyDown(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return;
    if (singleLineEditField && isReturn && !(event->modifiers() & Qt::ShiftModifier)) {
        OkayB->click();
        return true;
    }
    return false;
}

bool MultiPrompter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<ExpandingEditField *>(watched))
        return PromptEF_KeyDown(static_cast<QKeyEvent *>(event));
    return UndoWindowClass::eventFilter(watched, event);
}

