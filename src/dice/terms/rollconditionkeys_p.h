#pragma once
// The keys of a condition node, shared by its computation and its display.
#include <QString>

namespace ConditionKeys {
extern const QString LeftValue, Operator, Result, RightValue, FalseOperator, FalseValue, HasLeftValue, TrueOperator,
    TrueValue, HasFalseValue;
}
