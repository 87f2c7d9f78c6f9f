#pragma once
// A label or check box keeps the place it was designed at, and its text is
// shown whole: where the text is wider than the place in the font the
// platform gives, the font shrinks until it fits.
class QWidget;

namespace FittingFont {

// Sets the control's font to designPoints, or to the largest smaller size
// (in half points, not below smallestPoints) at which its text fits its width.
void Fit(QWidget *control, double designPoints, double smallestPoints = 7);

} // namespace FittingFont
