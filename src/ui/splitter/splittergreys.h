#pragma once
// Greys given as an HSV brightness with hue and saturation 0.
#include "platform/color.h"

namespace SplitterGreys {
// A brightness above 1 (the 1.1 of a dimple's highlight) is white, below 0 black.
Color grey(double brightness);
}
