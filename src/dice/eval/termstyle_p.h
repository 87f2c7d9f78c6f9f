#pragma once
// The colours and runs of roll output that every display of a roll shares
// (rolls, expressions, operators, terms, conditions, die records): grey for
// everything dropped and for branches not taken, dark green for a highlighted
// node, black for working, red for totals, blue for quoted texts without a
// colour of their own. Every run has the roll text size; no run of roll
// output is ever underlined.
#include "platform/color.h"
#include "platform/styledtext.h"

#include <memory>

class BaseCalcClass;
class TableClass;

namespace TermStyle {

inline constexpr Color kGrey(136, 136, 136);
inline constexpr Color kGreen(0, 102, 0);
inline constexpr Color kBlack(0, 0, 0);
inline constexpr Color kRed(255, 0, 0);
inline constexpr Color kBlue(0, 0, 255);

// Keeps the roll text size, the line preference and the last "Sort" directive read while a
// display is being built, so that its runs and die records read them once
// instead of once each. Displays nest; what the outermost one kept is
// forgotten when it ends, so the next display follows any change.
class DisplayScope
{
public:
    DisplayScope();
    ~DisplayScope();
    DisplayScope(const DisplayScope &) = delete;
    DisplayScope &operator=(const DisplayScope &) = delete;
};

// The roll text size: the one kept by the display in progress, else the preference.
int RunSize();
// Whether expressions of a roll show on lines of their own ("DiceRollSeparate"),
// kept by the display in progress like the size.
bool SeparateLines();
// The node's "Sort" directive; a display reads it once per directives table.
QString SortDirective(BaseCalcClass &node);
// The same with the node's directives table already read.
QString SortDirective(BaseCalcClass &node, const std::shared_ptr<TableClass> &table);
// The same for a table that is never nil, without a node.
QString SortDirective(const std::shared_ptr<TableClass> &table);
// The "Sort" directive of any table (the node's own when nil), as the node's
// GetDirective reads it; a roll mostly shows under unchanged directives, so
// the text read last is kept while the table's cells stay the same.
QString SortOrderIn(BaseCalcClass &node, const std::shared_ptr<TableClass> &table);

// The index in styled of the style of a run at the roll text size; a
// display that appends many runs of one style looks it up once.
// (Inline, as a display styles every run it appends.)
inline int StyleOf(StyledText &styled, Color colour, bool bold = false, bool italic = false)
{
    return styled.PlainStyleIndex(RunSize(), colour, bold, italic);
}
// Appends one run of text at the roll text size.
inline void AppendRun(StyledText &styled, QStringView text, Color colour, bool bold = false, bool italic = false)
{
    styled.AppendRun(text, StyleOf(styled, colour, bold, italic));
}

// The text of a whole number as FormatInteger gives it, written on the stack:
// a die record shows one per die.
class IntegerText
{
public:
    explicit IntegerText(qint32 n)
    {
        // Through the unsigned magnitude, so the most negative value has digits too.
        quint32 magnitude = n < 0 ? 0u - quint32(n) : quint32(n);
        do {
            mChars[--mStart] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        if (n < 0)
            mChars[--mStart] = u'-';
    }
    QStringView view() const { return QStringView(mChars + mStart, kSize - mStart); }

private:
    static constexpr int kSize = 12;
    char16_t mChars[kSize];
    int mStart = kSize;
};

// Grey when dropped, else dark green when highlighted, else black.
Color WorkingColour(bool dropped, bool underline);
// Totals: grey when dropped, else dark green when highlighted (not bold),
// else bold red.
void AppendTotal(StyledText &styled, QStringView text, bool dropped, bool underline);

} // namespace TermStyle
