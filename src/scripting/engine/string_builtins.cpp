// The text functions. Positions count from 1; a failed search gives 0;
// searching, replacing and comparing ignore letter case.
#include "scripting/engine/builtins.h"
#include "scripting/engine/nodes_arrays.h"
#include "scripting/engine/nodes_operators.h"

#include "scripting/engine/machine.h"

namespace rbs {

namespace {

using F = BuiltinFn;
constexpr Qt::CaseSensitivity kNoCase = Qt::CaseInsensitive;

// Limits a length given by the script to 0..kMaxTextLength. The lower bound matters because
// QString's left, right and mid take a negative length to mean the whole rest of the text.
qint64 count(const Value &v) { return std::clamp<qint64>(v.i, 0, kMaxTextLength); }

Value text(const QString &s) { return Value::string(s); }

// A start below 1 is moved to 1 without shortening the length, so Mid("hello", 0, 3) gives "hel".
// Mid("hello", 2, 3) becomes s.mid(1, 3) and gives "ell"; without a length the rest of the text is
// returned.
Value mid(std::vector<Value> &a)
{
    const QString &s = a[0].s;
    const qint64 start = std::max<qint64>(1, a[1].i);
    if (start > s.size())
        return text(QString());
    if (a.size() < 3)
        return text(s.mid(start - 1));
    return text(s.mid(start - 1, count(a[2])));
}

// Turns the 1-based start into an index and the result back again: inStr(3, "abcabc", "B")
// searches from index 2, finds index 4 and returns 5. Adding 1 also maps indexOf's -1 to 0. The
// max keeps a start of 0 or less from being read by indexOf as a position counted from the end.
qint64 inStr(qint64 start, const QString &s, const QString &find)
{
    if (find.isEmpty() || start > s.size())
        return 0;
    return s.indexOf(find, std::max<qint64>(0, start - 1), kNoCase) + 1;
}

Value replaceText(Machine &m, std::vector<Value> &a, bool all)
{
    QString s = a[0].s;
    const QString &from = a[1].s;
    // An empty search text matches nothing here, so the text comes back unchanged.
    if (from.isEmpty())
        return text(s);
    if (all) {
        // The resulting size is estimated before the new text is built. Three hits of a
        // 1-character text replaced by 5 characters in a 10-character string give 10 + 3 * 4 = 22.
        const qsizetype hits = s.count(from, kNoCase);
        checkTextLength(m, s.size() + hits * (a[2].s.size() - from.size()));
        return text(s.replace(from, a[2].s, kNoCase));
    }
    const qsizetype at = s.indexOf(from, 0, kNoCase);
    if (at >= 0)
        s.replace(at, from.size(), a[2].s);
    return text(s);
}

// Empty parts are kept so that field numbers stay in step with the separators: "a,,b" has three
// fields and the second is empty.
QStringList fields(const QString &s, const QString &separator)
{
    return s.split(separator, Qt::KeepEmptyParts, kNoCase);
}

Value nthField(std::vector<Value> &a)
{
    // With an empty separator the whole text is field 1, matching the count of 1 that countFields
    // gives.
    if (a[1].s.isEmpty())
        return text(a[2].i == 1 ? a[0].s : QString());
    const QStringList parts = fields(a[0].s, a[1].s);
    const qint64 n = a[2].i;
    return text(n >= 1 && n <= parts.size() ? parts.at(n - 1) : QString());
}

Value countFields(std::vector<Value> &a)
{
    // Splitting an empty text would still yield one empty part, so the count of 0 needs its own
    // test.
    if (a[0].s.isEmpty())
        return Value::integer(0);
    if (a[1].s.isEmpty())
        return Value::integer(1);
    return Value::integer(fields(a[0].s, a[1].s).size());
}

Value split(Machine &m, std::vector<Value> &a)
{
    const QString &s = a[0].s;
    const QString separator = a.size() > 1 ? a[1].s : QStringLiteral(" ");
    // Three cases: empty text gives no parts, an empty separator gives one part per QChar, and
    // otherwise the text is cut at the separator, a space when the argument is omitted.
    QStringList parts;
    if (s.isEmpty())
        parts = {};
    else if (separator.isEmpty())
        for (QChar c : s)
            parts.push_back(QString(c));
    else
        parts = fields(s, separator);
    // makeArray takes the last index, not the size: three parts ask for 2, and no parts ask for
    // -1, after which the loop stores nothing.
    auto arr = makeArray(m, SType::of(Kind::String), {qint64(parts.size()) - 1});
    for (qsizetype i = 0; i < parts.size(); ++i)
        arr->items[size_t(i)] = Value::string(parts.at(i));
    return Value::heap(Kind::Array, arr);
}

Value join(Machine &m, std::vector<Value> &a)
{
    auto *arr = static_cast<ArrayObj *>(a[0].ref.get());
    // The code below relies on nilObject() not returning, since arr is dereferenced next.
    if (!arr)
        m.nilObject();
    const QString separator = a.size() > 1 ? a[1].s : QStringLiteral(" ");
    QString out;
    for (size_t i = 0; i < arr->items.size(); ++i) {
        if (i > 0)
            out += separator;
        out += arr->items[i].s;
        // Checked after each item rather than once at the end, so an oversized result is caught
        // while it is still growing.
        checkTextLength(m, out.size());
    }
    return text(out);
}

// Lowercases everything, then raises a letter only at the start or directly after a space or
// hyphen. Other characters clear wordStart, so "o'neil mary-ann 3RD" becomes "O'neil Mary-Ann
// 3rd".
Value titlecase(const QString &s)
{
    QString out = s.toLower();
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isLetter()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = c.isSpace() || c == u'-';
        }
    }
    return text(out);
}

Value asc(const QString &s)
{
    if (s.isEmpty())
        return Value::integer(0);
    // Two QChars are taken because a character above U+FFFF is stored as a surrogate pair. For
    // "AB" the list is 65, 66 and only the first is returned.
    const QList<uint> codes = s.left(2).toUcs4();
    return Value::integer(codes.isEmpty() ? 0 : qint64(codes.first()));
}

Value chr(qint64 code)
{
    // The range is tested on the 64-bit value, before the cast to 32 bits; otherwise 4294967361
    // would wrap round to 65 and give "A".
    if (code < 0 || code > 0x10FFFF)
        return text(QString());
    const char32_t c = char32_t(code);
    return text(QString::fromUcs4(&c, 1));
}

Value strComp(std::vector<Value> &a)
{
    // Letter case counts when the mode is 0 or omitted; any other mode ignores it.
    const int mode = a.size() > 2 ? int(a[2].i) : 0;
    const int c = a[0].s.compare(a[1].s, mode == 0 ? Qt::CaseSensitive : kNoCase);
    // compare() promises only the sign of its result, so it is reduced to exactly -1, 0 or 1.
    return Value::integer(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

} // namespace

void addStringBuiltins(std::vector<BuiltinDef> &table)
{
    const SType I = SType::of(Kind::Integer), S = SType::of(Kind::String), SA = S.arrayOf(1);
    table.push_back({"Len", I, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return Value::integer(a[0].s.size()); })});
    table.push_back({"Left", S, {S, I}, 2, false, F([](Machine &, std::vector<Value> &a) { return text(a[0].s.left(count(a[1]))); })});
    table.push_back({"Right", S, {S, I}, 2, false, F([](Machine &, std::vector<Value> &a) { return text(a[0].s.right(count(a[1]))); })});
    table.push_back({"Mid", S, {S, I, I}, 2, false, F([](Machine &, std::vector<Value> &a) { return mid(a); })});
    table.push_back({"InStr", I, {S, S}, 2, false, F([](Machine &, std::vector<Value> &a) { return Value::integer(inStr(1, a[0].s, a[1].s)); })});
    // The start position comes first in this form, which shifts both texts along by one argument.
    table.push_back({"InStr", I, {I, S, S}, 3, false, F([](Machine &, std::vector<Value> &a) { return Value::integer(inStr(a[0].i, a[1].s, a[2].s)); })});
    table.push_back({"Replace", S, {S, S, S}, 3, false, F([](Machine &m, std::vector<Value> &a) { return replaceText(m, a, false); })});
    table.push_back({"ReplaceAll", S, {S, S, S}, 3, false, F([](Machine &m, std::vector<Value> &a) { return replaceText(m, a, true); })});
    table.push_back({"Trim", S, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return text(a[0].s.trimmed()); })});
    table.push_back({"LTrim", S, {S}, 1, false, F([](Machine &, std::vector<Value> &a) {
                         qsizetype i = 0;
                         // Text made up only of spaces runs i to the end, and mid then gives an
                         // empty string.
                         while (i < a[0].s.size() && a[0].s.at(i).isSpace())
                             ++i;
                         return text(a[0].s.mid(i));
                     })});
    table.push_back({"RTrim", S, {S}, 1, false, F([](Machine &, std::vector<Value> &a) {
                         qsizetype n = a[0].s.size();
                         while (n > 0 && a[0].s.at(n - 1).isSpace())
                             --n;
                         return text(a[0].s.left(n));
                     })});
    table.push_back({"Uppercase", S, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return text(a[0].s.toUpper()); })});
    table.push_back({"Lowercase", S, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return text(a[0].s.toLower()); })});
    table.push_back({"Titlecase", S, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return titlecase(a[0].s); })});
    table.push_back({"NthField", S, {S, S, I}, 3, false, F([](Machine &, std::vector<Value> &a) { return nthField(a); })});
    table.push_back({"CountFields", I, {S, S}, 2, false, F([](Machine &, std::vector<Value> &a) { return countFields(a); })});
    table.push_back({"Split", SA, {S, S}, 1, false, F([](Machine &m, std::vector<Value> &a) { return split(m, a); })});
    table.push_back({"Join", S, {SA, S}, 1, false, F([](Machine &m, std::vector<Value> &a) { return join(m, a); })});
    table.push_back({"StrComp", I, {S, S, I}, 2, false, F([](Machine &, std::vector<Value> &a) { return strComp(a); })});
    table.push_back({"Asc", I, {S}, 1, false, F([](Machine &, std::vector<Value> &a) { return asc(a[0].s); })});
    table.push_back({"Chr", S, {I}, 1, false, F([](Machine &, std::vector<Value> &a) { return chr(a[0].i); })});
}

} // namespace rbs
