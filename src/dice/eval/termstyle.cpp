#include "dice/eval/termstyle_p.h"

#include "dice/eval/basecalcclass.h"
#include "dice/eval/dicemodule.h"

#include <optional>

namespace TermStyle {

namespace {

// What the display in progress has read; displays run on the main thread only.
struct Kept {
    std::optional<int> runSize;
    // Holding the table makes a node that writes to it take its own copy
    // first, so the order read stays the table's while the display lasts.
    TablePtr sortTable;
    QString sortOrder;
};

int gDisplayDepth = 0;
Kept gKept;

} // namespace

DisplayScope::DisplayScope() { ++gDisplayDepth; }

DisplayScope::~DisplayScope()
{
    if (--gDisplayDepth == 0)
        gKept = Kept();
}

int RunSize()
{
    if (gDisplayDepth == 0)
        return DICE::DefaultDiceRollTextSize();
    if (!gKept.runSize)
        gKept.runSize = DICE::DefaultDiceRollTextSize();
    return *gKept.runSize;
}

QString SortDirective(BaseCalcClass &node)
{
    static const QString kSort = QStringLiteral("Sort");
    const TablePtr table = node.mDirectives();
    if (gDisplayDepth == 0)
        return node.GetDirective(kSort, 0, table);
    if (!gKept.sortTable || table != gKept.sortTable) {
        gKept.sortOrder = node.GetDirective(kSort, 0, table);
        gKept.sortTable = table;
    }
    return gKept.sortOrder;
}

void AppendRun(StyledText &styled, const QString &text, Color colour, bool bold, bool italic)
{
    StyleRun run(text);
    run.SetSize(RunSize());
    run.SetTextColor(colour);
    run.SetBold(bold);
    run.SetItalic(italic);
    styled.AppendStyleRun(std::move(run));
}

Color WorkingColour(bool dropped, bool underline)
{
    if (dropped)
        return kGrey;
    return underline ? kGreen : kBlack;
}

void AppendTotal(StyledText &styled, const QString &text, bool dropped, bool underline)
{
    if (dropped)
        AppendRun(styled, text, kGrey);
    else if (underline)
        AppendRun(styled, text, kGreen);
    else
        AppendRun(styled, text, kRed, true);
}

} // namespace TermStyle
