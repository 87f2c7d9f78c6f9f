/*
 * Names script types for messages and decides how one type may stand in for another. Conversions
 * are graded by cost, where -1 means impossible and a lower figure means a closer match; numeric
 * kinds share one widening order, which also picks the result type of mixed arithmetic.
 */
#include "scripting/engine/types.h"

#include "scripting/engine/symbols.h"

namespace rbs {

QString SType::name() const
{
    QString base;
    switch (kind) {
    case Kind::Error: return QStringLiteral("?");
    case Kind::Void: return QStringLiteral("nothing");
    case Kind::Nil: base = QStringLiteral("Nil"); break;
    case Kind::Integer: base = QStringLiteral("Integer"); break;
    case Kind::Int64: base = QStringLiteral("Int64"); break;
    case Kind::Single: base = QStringLiteral("Single"); break;
    case Kind::Double: base = QStringLiteral("Double"); break;
    case Kind::Boolean: base = QStringLiteral("Boolean"); break;
    case Kind::String: base = QStringLiteral("String"); break;
    case Kind::Color: base = QStringLiteral("Color"); break;
    case Kind::Variant: base = QStringLiteral("Variant"); break;
    case Kind::Date: base = QStringLiteral("Date"); break;
    case Kind::Object: base = cls ? cls->name : QStringLiteral("Object"); break;
    case Kind::Array: base = QStringLiteral("Array"); break;
    }
    // The commas number one less than the rank: an Integer array of rank 1 is "Integer()", of rank
    // 2 "Integer(,)".
    if (rank > 0)
        base += QLatin1Char('(') + QString(rank - 1, QLatin1Char(',')) + QLatin1Char(')');
    return base;
}

// A class counts as inheriting from itself; a null derived class gives false.
bool inheritsFrom(const ClassSym *derived, const ClassSym *base)
{
    for (const ClassSym *c = derived; c; c = c->base) {
        if (c == base)
            return true;
    }
    return false;
}

namespace {

int numericRank(Kind k)
{
    switch (k) {
    case Kind::Integer: return 0;
    case Kind::Int64: return 1;
    case Kind::Single: return 2;
    case Kind::Double: return 3;
    default: return -1;
    }
}

// Counts the base links from derived up to base: 0 for the same class, 1 for its direct base, -1
// when base is not on the chain.
int classDistance(const ClassSym *derived, const ClassSym *base)
{
    int d = 0;
    for (const ClassSym *c = derived; c; c = c->base, ++d) {
        if (c == base)
            return d;
    }
    return -1;
}

} // namespace

int conversionCost(const SType &from, const SType &to)
{
    if (from.isError() || to.isError())
        return 0;
    if (from == to)
        return 0;
    // Has to come before the Variant test, which would otherwise price Nil to Variant at 20
    // instead of 1.
    if (from.kind == Kind::Nil && from.rank == 0)
        return to.isReference() || to.isVariant() ? 1 : -1;
    // Comes before the array test, so an array can go into a Variant, while a Variant going to an
    // array type is refused below.
    if (to.isVariant())
        return from.kind == Kind::Void ? -1 : 20;
    if (from.isArray() || to.isArray())
        return -1;
    if (from.isVariant())
        return to.kind == Kind::Void ? -1 : 30; // checked when the value arrives
    if (from.isNumeric() && to.isNumeric()) {
        const int a = numericRank(from.kind);
        const int b = numericRank(to.kind);
        // Integer to Double costs 3 and Double to Integer 13, so the dearest widening still beats
        // the cheapest narrowing, 11.
        return b > a ? b - a : 10 + (a - b); // widening is cheap, narrowing allowed but dearer
    }
    if (from.kind == Kind::Object && to.kind == Kind::Object) {
        const int d = classDistance(from.cls, to.cls);
        return d < 0 ? -1 : d;
    }
    return -1;
}

SType numericResult(const SType &a, const SType &b)
{
    const int r = std::max(numericRank(a.kind), numericRank(b.kind));
    // Int64 mixed with Single gives Double, as the wider of the two needs.
    if (r == 2 && (a.kind == Kind::Int64 || b.kind == Kind::Int64))
        return SType::of(Kind::Double);
    static const Kind kinds[] = {Kind::Integer, Kind::Int64, Kind::Single, Kind::Double};
    // When neither operand is numeric, r is -1 and the result falls back to Double.
    return SType::of(kinds[r < 0 ? 3 : r]);
}

} // namespace rbs
