#pragma once
// The keys of a condition node, shared by its computation and its display.
#include "dice/eval/nodekey.h"

namespace ConditionKeys {
extern const NodeKey LeftValue, Operator, Result, RightValue, FalseOperator, FalseValue, HasLeftValue, TrueOperator,
    TrueValue, HasFalseValue;
}
