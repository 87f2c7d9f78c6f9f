/*
 * Builds a run through the StyleRun setters, with defaults of no font name, size 12 and no styles,
 * and collects runs in list order into a new text; an empty list gives a text without runs.
 */
#pragma once
// Short ways to build style runs and styled texts in tests.
#include "platform/styledtext.h"

#include <initializer_list>

inline StyleRun styleRun(const QString &text, const QString &font = QString(), int size = 12, Color colour = Color(),
                         bool bold = false, bool italic = false, bool underline = false)
{
    StyleRun r(text);
    r.SetFont(font);
    r.SetSize(size);
    r.SetTextColor(colour);
    r.SetBold(bold);
    r.SetItalic(italic);
    r.SetUnderline(underline);
    return r;
}

inline StyledTextPtr styledTextOf(std::initializer_list<StyleRun> runs)
{
    auto t = StyledText::create();
    for (const StyleRun &r : runs)
        t->AppendStyleRun(r);
    return t;
}
