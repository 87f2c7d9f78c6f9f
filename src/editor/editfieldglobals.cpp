#include "editor/editfieldglobals.h"

#include <algorithm>

namespace EditFieldGlobals {

Color DarkerColor(Color color, int step)
{
    return Color(std::max(color.red() - step, 0), std::max(color.green() - step, 0), std::max(color.blue() - step, 0));
}

Color LighterColor(Color color, int step)
{
    return Color(std::min(color.red() + step, 255), std::min(color.green() + step, 255),
                 std::min(color.blue() + step, 255));
}

int LongestCommonPrefixIndex(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && (a[i] == b[i] || a[i].toCaseFolded() == b[i].toCaseFolded()))
        ++i;
    return int(i);
}

} // namespace EditFieldGlobals
