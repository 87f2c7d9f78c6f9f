#pragma once
// The windows' edit fields and static texts as targets of a shown roll: a
// QTextEdit receives the styled working, a QLabel the plain total. The
// widgets are watched, not owned, so a target that outlives its window (a
// roll finishing after the window closed) does nothing instead of touching
// freed memory.
#include "dice/eval/dicemodule.h"

#include <QPointer>

class QLabel;
class QTextEdit;
class QWidget;

namespace DICE {

class EditFieldTarget : public RollTarget
{
public:
    explicit EditFieldTarget(QTextEdit *field);

    Kind TargetKind() const override { return EditField; }
    // Through GlobalModule::QuickPutStyleText: run by run, every run in the
    // alignment of the text's first paragraph; appending after a blank line
    // at the chat text size, or replacing. One undo step per call; the
    // insertion point ends at the start of the field.
    void PutStyledText(const StyledText &text, bool append) override;
    void SetText(const QString &text) override;
    // Through GlobalModule::ScrollToBottom.
    void ScrollToBottom() override;

    QTextEdit *Field() const;

private:
    QPointer<QTextEdit> mField;
};

class StaticTextTarget : public RollTarget
{
public:
    explicit StaticTextTarget(QLabel *label);

    Kind TargetKind() const override { return StaticText; }
    // A static text shows no styles: only the plain text reaches it.
    void PutStyledText(const StyledText &text, bool append) override;
    // Shown as typed: a label would otherwise read markup in the text.
    void SetText(const QString &text) override;
    void ScrollToBottom() override {}

    QLabel *Label() const;

private:
    QPointer<QLabel> mLabel;
};

// The target for a widget: an edit field for a QTextEdit, a static text for a
// QLabel; nil for nil and for any other kind of widget.
RollTargetPtr TargetFor(QWidget *widget);

} // namespace DICE
