#pragma once
// A darker and a lighter variant of a colour, for the frames and highlights
// of editable objects and script previews.
#include "platform/color.h"

namespace Colors {

// The colour's hue and saturation with its value lowered by 0.25.
Color GetDarkColor(Color colour);
// The colour's hue and saturation with its value raised by 0.15.
Color GetHighlightColor(Color colour);

} // namespace Colors
