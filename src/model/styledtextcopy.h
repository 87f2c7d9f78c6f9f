#pragma once
// Copying and appending styled text run by run.
#include "platform/styledtext.h"

namespace StringManipulation {

// A new styled text with a new run for every run of source (bold, italic,
// font, underline, size, colour and text); paragraph alignment is not
// copied. Nil gives nil.
StyledTextPtr Copy(const StyledTextPtr &source);

// Appends every run of addition to text. A nil or empty addition changes
// nothing; a nil text with something to append is reported.
void AppendStyledText(const StyledTextPtr &text, const StyledTextPtr &addition);

} // namespace StringManipulation
