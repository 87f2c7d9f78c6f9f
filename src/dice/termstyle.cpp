/*
 * Builds the styled runs of a shown roll and keeps one text size throughout a display. While a
 * DisplayScope lives, the first RunSize() call reads the default size and later ones reuse it;
 * AppendRun() gives its runs that size.
 */
#include "dice/termstyle_p.h"

#include "dice/dicemodule.h"

namespace TermStyle {

namespace {

// Displays run on the main thread only.
int gDisplayDepth = 0;
std::optional<int> gRunSize;

} // namespace

DisplayScope::DisplayScope() { ++gDisplayDepth; }

DisplayScope::~DisplayScope()
{
    // Scopes may nest: the size is forgotten when the outermost ends, so the next display reads
    // the setting anew.
    if (--gDisplayDepth == 0)
        gRunSize.reset();
}

int RunSize()
{
    if (gDisplayDepth == 0)
        return DICE::DefaultDiceRollTextSize();
    if (!gRunSize)
        gRunSize = DICE::DefaultDiceRollTextSize();
    return *gRunSize;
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
    // Dropped wins over underline: with both set the colour is grey.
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
