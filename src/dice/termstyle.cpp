#include "dice/termstyle_p.h"

#include "dice/dicemodule.h"

namespace TermStyle {

void AppendRun(StyledText &styled, const QString &text, Color colour, bool bold, bool italic)
{
    StyleRun run(text);
    run.SetSize(DICE::DefaultDiceRollTextSize());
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
