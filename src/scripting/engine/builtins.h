#pragma once
// The language's built-in functions. Each is described by its parameter
// types so that calls are checked and overloads chosen like any other call.
// UBound and Array take arrays of any type and are checked by the checker.
#include "scripting/engine/nodes_calls.h"

#include <QString>
#include <vector>

namespace rbs {

struct BuiltinDef {
    QString name;
    SType result;
    std::vector<SType> params;
    int required = 0;       // trailing parameters beyond this may be left out
    bool paramArray = false; // the last parameter repeats
    BuiltinFn fn = nullptr;
};

// Every overload of a built-in name (any letter case); empty when none.
std::vector<const BuiltinDef *> findBuiltins(const QString &name);

void addStringBuiltins(std::vector<BuiltinDef> &table);
void addNumberBuiltins(std::vector<BuiltinDef> &table);

// Format(number, spec): "#" optional digit, "0" digit, "." point, ","
// thousands, "%" percent, "+"/"-" sign, "e" exponent, "\c" literal c;
// up to three sections for positive;negative;zero.
QString formatNumber(double value, const QString &spec);

} // namespace rbs
