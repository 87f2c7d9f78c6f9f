/*
 * Supplies the numeric, conversion and colour functions that scripts can call, and looks up
 * built-ins by name. Each table row pairs a signature with a small function that reads its
 * arguments by position, so the parameter types and the required count are what keep those reads
 * valid. findBuiltins joins these rows with the string built-ins once, then answers from an index
 * keyed by the lower-case name. Several rows may share a name and then act as overloads.
 */
#include "scripting/engine/builtins.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "scripting/engine/machine.h"

#include <QHash>
#include <cmath>

namespace rbs {

namespace {

SType t(Kind k) { return SType::of(k); }

// The index is not checked here; the row's required count has to cover every position its function
// reads.
double arg(std::vector<Value> &a, size_t i) { return toReal(a[i]); }

Value realOf(double d) { return Value::real(d); }

// Channels run from 0 to 255 and are packed as red, green, blue from the high byte down: 255, 200,
// 0 becomes 0xFFC800. A NaN channel counts as 0, because clamping would let it through to lround.
Value colorOf(double r, double g, double b)
{
    // Clamped before rounding: an infinite or huge channel has no integer.
    auto c = [](double v) { return quint32(std::lround(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 255.0))); };
    return Value::color(c(r) << 16 | c(g) << 8 | c(b));
}

// HSV with hue, saturation and value from 0 to 1.
Value hsvColor(double h, double s, double v)
{
    // The hue wraps at 1, so 1.0 is the same red as 0.0, while a negative or non-finite hue
    // becomes 0. Scaling by 6 leaves the sector in the whole part and the position within it in
    // the fraction.
    h = std::isfinite(h) ? std::fmod(std::max(0.0, h), 1.0) * 6.0 : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    const int sector = int(h);
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), w = v * (1 - s * (1 - f));
    double r = v, g = w, b = p;
    // Sector 0 is covered by the starting values. Hue 0.5 with full saturation and value gives
    // sector 3 and f = 0, so p = 0 and q = 1, and the result is 0, 255, 255.
    switch (sector) {
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = w; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = w; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: break;
    }
    return colorOf(r * 255, g * 255, b * 255);
}

QString radixText(qint64 v, int radix)
{
    // Only the low 32 bits are written, as an unsigned number, so -1 gives FFFFFFFF in base 16 and
    // never a minus sign.
    return QString::number(quint32(v), radix).toUpper();
}

Value minMax(std::vector<Value> &a, bool max)
{
    // Reading the first value without a test relies on the Max and Min rows requiring two
    // arguments.
    double r = arg(a, 0);
    for (size_t i = 1; i < a.size(); ++i)
        r = max ? std::max(r, arg(a, i)) : std::min(r, arg(a, i));
    return realOf(r);
}

using F = BuiltinFn;

} // namespace

void addNumberBuiltins(std::vector<BuiltinDef> &table)
{
    const SType D = t(Kind::Double), I = t(Kind::Integer), L = t(Kind::Int64), S = t(Kind::String),
                V = t(Kind::Variant), C = t(Kind::Color);
    table.push_back({"Abs", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::fabs(arg(a, 0))); })});
    table.push_back({"Ceil", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::ceil(arg(a, 0))); })});
    table.push_back({"Floor", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::floor(arg(a, 0))); })});
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    table.push_back({"Round", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::round(arg(a, 0))); })});
    // Outside its domain the maths library answers with a special value and no script fault is
    // raised here: Sqrt(-1) is NaN.
    table.push_back({"Sqrt", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::sqrt(arg(a, 0))); })});
    table.push_back({"Sin", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::sin(arg(a, 0))); })});
    table.push_back({"Cos", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::cos(arg(a, 0))); })});
    table.push_back({"Tan", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::tan(arg(a, 0))); })});
    table.push_back({"Exp", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::exp(arg(a, 0))); })});
    table.push_back({"Log", D, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::log(arg(a, 0))); })});
    table.push_back({"Pow", D, {D, D}, 2, false, F([](Machine &, std::vector<Value> &a) { return realOf(std::pow(arg(a, 0), arg(a, 1))); })});
    // Two values are required and the third parameter repeats, so Max(3, 9) and Max(3, 9, 4, 1)
    // both reach minMax, which walks however many arrive.
    table.push_back({"Max", D, {D, D, D}, 2, true, F([](Machine &, std::vector<Value> &a) { return minMax(a, true); })});
    table.push_back({"Min", D, {D, D, D}, 2, true, F([](Machine &, std::vector<Value> &a) { return minMax(a, false); })});
    table.push_back({"Rnd", D, {}, 0, false, F([](Machine &m, std::vector<Value> &) { return realOf(m.random()); })});
    table.push_back({"Ticks", I, {}, 0, false, F([](Machine &, std::vector<Value> &) { return Value::integer(Clock::ticks()); })});
    table.push_back({"Microseconds", D, {}, 0, false, F([](Machine &, std::vector<Value> &) { return realOf(Clock::microseconds()); })});
    table.push_back({"Val", D, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(Numbers::val(a[0].s)); })});
    table.push_back({"CDbl", D, {V}, 1, false, F([](Machine &, std::vector<Value> &a) { return realOf(toReal(a[0])); })});
    table.push_back({"CStr", S, {V}, 1, false, F([](Machine &, std::vector<Value> &a) { return Value::string(toText(a[0])); })});
    // The two Str rows read different fields of the value, i here and d in the next, so the
    // argument must already have been converted to the parameter type of the chosen row.
    table.push_back({"Str", S, {L}, 1, false, F([](Machine &, std::vector<Value> &a) { return Value::string(Numbers::integerText(a[0].i)); })});
    table.push_back({"Str", S, {D}, 1, false, F([](Machine &, std::vector<Value> &a) { return Value::string(Numbers::doubleText(a[0].d)); })});
    table.push_back({"Format", S, {D, S}, 2, false, F([](Machine &, std::vector<Value> &a) { return Value::string(formatNumber(a[0].d, a[1].s)); })});
    table.push_back({"Hex", S, {L}, 1, false, F([](Machine &, std::vector<Value> &a) { return Value::string(radixText(a[0].i, 16)); })});
    table.push_back({"Oct", S, {L}, 1, false, F([](Machine &, std::vector<Value> &a) { return Value::string(radixText(a[0].i, 8)); })});
    table.push_back({"RGB", C, {I, I, I}, 3, false, F([](Machine &, std::vector<Value> &a) { return colorOf(arg(a, 0), arg(a, 1), arg(a, 2)); })});
    table.push_back({"HSV", C, {D, D, D}, 3, false, F([](Machine &, std::vector<Value> &a) { return hsvColor(arg(a, 0), arg(a, 1), arg(a, 2)); })});
    // Each ink takes away from its opposite channel: 0, 0, 0 gives white and a cyan of 1 leaves no
    // red.
    table.push_back({"CMY", C, {D, D, D}, 3, false, F([](Machine &, std::vector<Value> &a) {
                         return colorOf((1 - arg(a, 0)) * 255, (1 - arg(a, 1)) * 255, (1 - arg(a, 2)) * 255);
                     })});
}

std::vector<const BuiltinDef *> findBuiltins(const QString &name)
{
    // Built once and never changed: safe to share between engines.
    static const std::vector<BuiltinDef> table = [] {
        std::vector<BuiltinDef> all;
        addNumberBuiltins(all);
        addStringBuiltins(all);
        return all;
    }();
    // The index holds pointers into the table, so it must be built after it, and the table must
    // not grow later. Overloads keep their table order.
    static const QHash<QString, std::vector<const BuiltinDef *>> index = [] {
        QHash<QString, std::vector<const BuiltinDef *>> map;
        for (const BuiltinDef &d : table)
            map[d.name.toLower()].push_back(&d);
        return map;
    }();
    return index.value(name.toLower());
}

} // namespace rbs
