/*
 * Copies and joins styled texts run by run. Copy rebuilds each run from its separate attributes,
 * while AppendStyledText hands the existing runs of the addition to the target.
 */
#include "model/styledtextcopy.h"

#include "core/globalmodule.h"

namespace StringManipulation {

StyledTextPtr Copy(const StyledTextPtr &source)
{
    if (!source)
        return nullptr;
    auto copy = StyledText::create();
    for (int i = 0; i < source->StyleRunCount(); ++i) {
        const StyleRunPtr from = source->StyleRun(i);
        // A fresh run for each pass, so no attribute carries over from the previous one.
        StyleRun run;
        run.SetBold(from->Bold());
        run.SetItalic(from->Italic());
        run.SetFont(from->Font());
        run.SetUnderline(from->Underline());
        run.SetSize(from->Size());
        const Color colour = from->TextColor();
        // Built from the red, green and blue parts alone.
        run.SetTextColor(Color(colour.red(), colour.green(), colour.blue()));
        run.SetText(from->Text());
        copy->AppendStyleRun(run);
    }
    return copy;
}

void AppendStyledText(const StyledTextPtr &text, const StyledTextPtr &addition)
{
    // Checked before the target, so appending nothing to a nil text returns without a report.
    if (!addition || addition->Text().isEmpty())
        return;
    if (!text) {
        GlobalModule::xERROR(QStringLiteral("StringManipulation.AppendStyledText : nothing to append to"));
        return;
    }
    // Counted first: appending a text to itself doubles it once.
    const int count = addition->StyleRunCount();
    for (int i = 0; i < count; ++i)
        text->AppendStyleRun(*addition->StyleRun(i));
}

} // namespace StringManipulation
