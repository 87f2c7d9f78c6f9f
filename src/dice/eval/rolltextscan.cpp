// The search of roll texts that skips the language's sections, and the sound
// tokens of dice sounds.
#include "dice/eval/dicemodule.h"

#include "core/xmlpreferences.h"
#include "model/numberformatting.h"
#include "platform/text.h"

#include <QVarLengthArray>

#include <array>
#include <string_view>

namespace DICE {

namespace {

enum Closer : char { CloseBracket, CloseEnd, CloseQuestion, CloseBar };

bool beginsWithAt(QStringView source, qsizetype index, QStringView what)
{
    if (index + what.size() > source.size())
        return false;
    for (qsizetype k = 0; k < what.size(); ++k) {
        const char16_t x = source.at(index + k).unicode();
        const char16_t y = what.at(k).unicode();
        if (x >= 128 || y >= 128)
            return source.mid(index, what.size()).compare(what, Qt::CaseInsensitive) == 0;
        if (Text::AsciiLower(x) != Text::AsciiLower(y))
            return false;
    }
    return true;
}

// The symbols as characters; the default list is the common case. Every
// character of a roll text is asked, so ASCII characters answer from a table.
struct SymbolSet {
    QVarLengthArray<QChar, 8> chars;
    std::array<bool, 128> ascii{};
    void add(QChar c)
    {
        chars.append(c);
        // The ASCII characters that match c: itself or its folding, in both cases.
        const char16_t folded = c.unicode() < 128 ? Text::AsciiLower(c.unicode()) : c.toCaseFolded().unicode();
        if (folded >= 128)
            return;
        ascii[folded] = true;
        if (folded >= 'a' && folded <= 'z')
            ascii[folded - 32] = true;
    }
    bool contains(QChar c) const
    {
        if (c.unicode() < 128)
            return ascii[c.unicode()];
        for (QChar s : chars)
            if (Text::SameLetter(s, c))
                return true;
        return false;
    }
};

SymbolSet symbolSet(const VariantListPtr &symbols)
{
    SymbolSet set;
    if (!symbols) {
        for (const QString &s : AllSymbols())
            set.add(s.at(0));
        return set;
    }
    for (const Variant &v : symbols->ListData) {
        const QString s = v.toString();
        if (s.size() == 1)
            set.add(s.at(0));
    }
    return set;
}

bool closesTop(QStringView source, qsizetype i, Closer top)
{
    const QChar c = source.at(i);
    switch (top) {
    case CloseEnd: return beginsWithAt(source, i, u"end") && !(i >= 2 && beginsWithAt(source, i - 2, u"then"));
    case CloseBracket: return c == u']';
    case CloseQuestion: return c == u'?';
    case CloseBar: return c == u'|';
    }
    return false;
}

// The ASCII characters that may open or close a block ("if" and "end" by
// their letters); most characters of a roll text are none of these and no
// symbol, and only the target is looked for at them.
constexpr auto kBlock = [] {
    std::array<bool, 128> block{};
    for (const char c : std::string_view("[]?|iIeE"))
        block[uchar(c)] = true;
    return block;
}();

// The walk every search shares: matchSymbol(c) is asked at a symbol outside
// every block, matchAt(i) at any other position outside every block; both
// answer whether the search stops there. The walk itself does not depend on
// what is searched for, so one walk can look for several targets at once.
template<class SymbolMatch, class PositionMatch>
int walk(QStringView source, const SymbolSet &symbols, int start, SymbolMatch matchSymbol, PositionMatch matchAt)
{
    QVarLengthArray<Closer, 16> closers;
    const qsizetype length = source.size();
    for (qsizetype i = qMax(start, 1) - 1; i < length; ++i) {
        const QChar c = source.at(i);
        if (const char16_t u = c.unicode(); u < 128 && !kBlock[u] && !symbols.ascii[u]) {
            if (closers.isEmpty() && matchAt(i))
                return int(i + 1);
            continue;
        }
        if (symbols.contains(c)) {
            if (closers.isEmpty() && matchSymbol(c))
                return int(i + 1);
            const qsizetype closing =
                source.indexOf(c, i + 1, Text::FoldsOnlyToItself(c) ? Qt::CaseSensitive : Qt::CaseInsensitive);
            if (closing < 0)
                return 0;
            i = closing;
            continue;
        }
        bool closed = false;
        if (!closers.isEmpty() && closesTop(source, i, closers.last())) {
            closers.removeLast();
            closed = true;
        }
        if (closers.isEmpty() && matchAt(i))
            return int(i + 1);
        if (closed)
            continue;
        if (c == u'[')
            closers.append(CloseBracket);
        else if (c == u'?')
            closers.append(CloseQuestion);
        else if (c == u'|')
            closers.append(CloseBar);
        else if (OpensIfAt(source, i))
            closers.append(CloseEnd);
    }
    return 0;
}

// A lone "<" or ">" never matches either half of "<<" or ">>".
bool refusedAngle(QStringView source, qsizetype i, QStringView find)
{
    if (find.size() != 1 || (find.at(0) != u'<' && find.at(0) != u'>'))
        return false;
    const QChar c = source.at(i);
    return (i > 0 && source.at(i - 1) == c) || (i + 1 < source.size() && source.at(i + 1) == c);
}

// Whether c occurs from index on. Roll texts are mostly a few characters
// long: a plain loop answers before the library's search has set up.
bool holds(QStringView source, qsizetype from, QChar c)
{
    constexpr qsizetype kShort = 64;
    if (source.size() - from > kShort)
        return source.indexOf(c, from) >= 0;
    for (qsizetype i = from; i < source.size(); ++i)
        if (source.at(i) == c)
            return true;
    return false;
}

int findWith(QStringView source, QStringView find, const SymbolSet &symbols, int start)
{
    if (find.isEmpty())
        return 0;
    // A sign or mark that does not occur at all is not found by the walk
    // either; most searches are for one that is absent.
    const QChar lead = find.at(0);
    if (Text::FoldsOnlyToItself(lead) && !holds(source, qMax(start, 1) - 1, lead))
        return 0;
    // Most positions differ from the target in the first character already.
    const char16_t first = lead.unicode();
    const bool asciiFirst = first < 128;
    const char16_t firstLower = Text::AsciiLower(first);
    const bool single = find.size() == 1;
    if (single && asciiFirst && Text::FoldsOnlyToItself(lead) && first != u'<' && first != u'>') {
        // Up to the first character that opens a block or a section the walk
        // stops at the first occurrence; from there on it walks as ever.
        qsizetype i = qMax(start, 1) - 1;
        for (; i < source.size(); ++i) {
            const char16_t u = source.at(i).unicode();
            if (u == first)
                return int(i + 1);
            if (u >= 128 || kBlock[u] || symbols.ascii[u])
                break;
        }
        if (i >= source.size())
            return 0;
        start = int(i + 1);
    }
    return walk(
        source, symbols, start, [&](QChar c) { return single && Text::SameLetter(lead, c); },
        [&](qsizetype i) {
            const char16_t u = source.at(i).unicode();
            if (asciiFirst && u < 128) {
                if (Text::AsciiLower(u) != firstLower)
                    return false;
                if (single) // a single ASCII character matches where its lower case does
                    return !refusedAngle(source, i, find);
            }
            return beginsWithAt(source, i, find) && !refusedAngle(source, i, find);
        });
}

const SymbolSet &defaultSymbols()
{
    static const SymbolSet set = symbolSet(nullptr);
    return set;
}

} // namespace

const QStringList &AllSymbols()
{
    static const QStringList symbols{QStringLiteral("#"), QStringLiteral("\""), QStringLiteral("_"),
                                     QStringLiteral("$"), QStringLiteral("@"), QStringLiteral(":")};
    return symbols;
}

int FindStr(const QString &source, const QString &find, const VariantListPtr &symbols, int start)
{
    return findWith(source, find, symbols ? symbolSet(symbols) : defaultSymbols(), start);
}

int FindStr(const QString &source, const QString &find, int start)
{
    return findWith(source, find, defaultSymbols(), start);
}

bool OpensNoSection(QStringView text)
{
    const SymbolSet &symbols = defaultSymbols();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 128 || symbols.ascii[u])
            return false;
        if (u == u'[' || u == u'?' || u == u'|' || OpensIfAt(text, i))
            return false;
    }
    return true;
}

int FindFirstOf(const QString &source, const QString &characters, int start)
{
    // The smallest of the single-character searches' positions: since the walk
    // does not depend on the target, the first stop for any of them is it.
    const QStringView text(source);
    SymbolSet wanted;
    for (QChar c : characters)
        wanted.add(c);
    return walk(
        text, defaultSymbols(), start, [&](QChar c) { return wanted.contains(c); }, [&](qsizetype i) {
            const QChar c = text.at(i);
            if (!wanted.contains(c))
                return false;
            return !(c == u'<' || c == u'>') || !refusedAngle(text, i, QStringView(&c, 1));
        });
}

VariantListPtr FindScriptsInRoll(const QString &text)
{
    auto names = std::make_shared<VariantListClass>();
    const QString opener = QStringLiteral("script(");
    int pos = 1;
    while (pos < text.size()) {
        const int g = FindStr(text, opener, pos);
        if (g < 1)
            break;
        const int nameStart = g + int(opener.size()); // 1-based
        const int close = int(text.indexOf(u')', nameStart - 1)) + 1;
        QString name = close > 0 ? text.mid(nameStart - 1, close - nameStart) : text.mid(nameStart - 1);
        const int comma = int(name.indexOf(u','));
        if (comma >= 0)
            name = name.left(comma);
        name = Text::Trim(name).remove(u'"');
        names->Append(name);
        if (close <= 0)
            break;
        pos = close + 1;
    }
    return names;
}

bool IsA_Sound(const QString &text)
{
    if (text.isEmpty())
        return false;
    bool inside = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == u'#')
            inside = !inside;
        else if (!inside && c != u';' && c != u' ')
            return false;
    }
    return true;
}

QString ConstructSidedDiceSound(int sides)
{
    return QStringLiteral("#DiceRoll_d") + StringManipulation::FormatInteger(sides) + QStringLiteral(".wav#");
}

bool IsSingleByDefault(const QString &name)
{
    const QString prefix = QStringLiteral("DiceRoll_d");
    if (!Text::StartsWith(name, prefix))
        return false;
    QString rest = name.mid(prefix.size());
    const int wav = Text::InStr(rest, QStringLiteral(".wav"));
    if (wav > 0)
        rest = rest.left(wav - 1);
    for (const char *sides : {"4", "6", "8", "10", "12", "20", "100"})
        if (rest == QLatin1String(sides))
            return true;
    return false;
}

QString SendDiceSoundsType() { return XMLPreferences::GetPrefString(QStringLiteral("Send_Sounds"), QStringLiteral("Public")); }

} // namespace DICE
