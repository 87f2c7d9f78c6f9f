#include "ui/controls/fittingfont.h"

#include <QWidget>

namespace FittingFont {

void Fit(QWidget *control, double designPoints, double smallestPoints)
{
    if (!control)
        return;
    QFont font = control->font();
    // The size hint is what the text with its box or margins needs.
    for (double points = designPoints;; points -= 0.5) {
        font.setPointSizeF(points);
        control->setFont(font);
        if (control->sizeHint().width() <= control->width() || points - 0.5 < smallestPoints)
            return;
    }
}

} // namespace FittingFont
