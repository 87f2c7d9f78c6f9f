#pragma once
// Colours in syntax-definition files: "#" and the RGB value in upper-case
// hexadecimal without leading zeros; the reader skips the first character.
#include "platform/color.h"

#include <QString>

namespace SyntaxColors {

inline QString write(Color color)
{
    return u'#' + QString::number(color.rgb(), 16).toUpper();
}

// Black for an empty value or one that is no hexadecimal number.
inline Color read(const QString &text)
{
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    return ok ? Color::fromRgb(rgb & 0xFFFFFF) : Color();
}

} // namespace SyntaxColors
