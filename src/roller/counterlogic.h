#pragma once
// The numbers of counter buttons: each lives in a variable of the current
// dice set (saved with it), moved by the arrows, reset to the button's own
// roll, or typed. The window's side (repainting, the refresh timer, the
// typing fields' focus) stays with the window; this part needs no widgets.
#include "dice/eval/dicemodule.h"

#include <QList>
#include <QString>

namespace CounterLogic {

// Where a counter change shows its roll: the result field, or nowhere.
struct Display {
    QList<DICE::RollTargetPtr> targets;
    bool append = false;
};

// The counter's value as shown ("0" when the variable holds no roll).
QString VariableGet(int index);
double VariableGetDouble(int index);
// Rolls text in the current set (not as a top-level roll), shows it when
// show is true, strips its quoted words and stores it as the counter's
// value, writing the set's file.
void VariableSet(int index, const QString &text, bool show, const Display &display);

// "5+ (1d4)": the shown value, the sign and the step in brackets.
QString ArrowExpression(const QString &shown, bool up, const QString &step);
// The button's roll followed by the words that mark a reset in the result.
QString ResetExpression(const QString &diceRoll);

// The arrows and the reset of the counter at index. Without a current set
// or Buttons table they report and change nothing (false).
bool PushArrow(bool up, int index, const Display &display);
bool Reset(int index, const Display &display);

// A typed value: false when the text equals the shown value (case ignored),
// else the text becomes the value (a number silently, an expression shown)
// and is replaced by the value as shown.
bool EvaluateTypedText(int index, QString &text, const Display &display);

} // namespace CounterLogic
