#pragma once
// The colours a dice button derives from its own colour: a darker and a
// lighter shade for its gradients and frames, and whether the colour is dark
// enough to want a white caption.
#include <QColor>

namespace ButtonColors {

struct Derived {
    QColor main;
    QColor dark;       // value lowered by 0.25
    QColor highlight;  // value raised by 0.15
    bool isDark = false;
};

Derived Setup(const QColor &color);

} // namespace ButtonColors
