#pragma once
// Small shared helpers of the editor: colour shading and the length of the
// common prefix of two texts.
#include "platform/color.h"

#include <QString>

namespace EditFieldGlobals {

// Each of red, green and blue lowered (raised) by step, kept within 0-255.
Color DarkerColor(Color color, int step);
Color LighterColor(Color color, int step);
// Leading characters a and b share, letter case ignored.
int LongestCommonPrefixIndex(QStringView a, QStringView b);

} // namespace EditFieldGlobals
