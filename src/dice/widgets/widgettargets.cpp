/*
 * Lets a roll be shown in a window's widget without knowing which kind it is. TargetFor() picks
 * the target by the widget's type, and each target checks its watched pointer before it writes.
 */
#include "dice/widgets/widgettargets.h"

#include "core/widgets/editfieldoutput.h"

#include <QLabel>
#include <QTextEdit>

namespace DICE {

EditFieldTarget::EditFieldTarget(QTextEdit *field) : mField(field) {}

QTextEdit *EditFieldTarget::Field() const { return mField; }

void EditFieldTarget::PutStyledText(const StyledText &text, bool append)
{
    if (mField)
        GlobalModule::QuickPutStyleText(mField, text, append);
}

void EditFieldTarget::SetText(const QString &text)
{
    if (mField)
        mField->setPlainText(text);
}

void EditFieldTarget::ScrollToBottom()
{
    if (mField)
        GlobalModule::ScrollToBottom(mField);
}

StaticTextTarget::StaticTextTarget(QLabel *label) : mLabel(label) {}

QLabel *StaticTextTarget::Label() const { return mLabel; }

void StaticTextTarget::PutStyledText(const StyledText &text, bool)
{
    // Goes through SetText for its null check and plain format; append is ignored, so the label's
    // old text is replaced.
    SetText(text.Text());
}

void StaticTextTarget::SetText(const QString &text)
{
    if (!mLabel)
        return;
    mLabel->setTextFormat(Qt::PlainText);
    mLabel->setText(text);
}

RollTargetPtr TargetFor(QWidget *widget)
{
    // The cast also accepts subclasses, so a QTextBrowser gets an edit field target; a null widget
    // fails both casts.
    if (auto *field = qobject_cast<QTextEdit *>(widget))
        return std::make_shared<EditFieldTarget>(field);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return std::make_shared<StaticTextTarget>(label);
    return nullptr;
}

} // namespace DICE
