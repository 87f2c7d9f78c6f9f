/*
 * Strips the common start and the common end off two texts; what is left in each is the stretch to
 * exchange.
 */
#include "platform/textdifference.h"

#include <algorithm>

std::optional<TextDifference> TextDifference::Between(QStringView before, QStringView after)
{
    if (before == after)
        return std::nullopt;
    const qsizetype most = std::min(before.size(), after.size());
    qsizetype head = std::mismatch(before.begin(), before.begin() + most, after.begin()).first - before.begin();
    if (head > 0 && before.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    // The bound keeps the two ends from overlapping: "aa" to "aaa" has head 2, tail 0 and inserts
    // 1.
    while (tail < most - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (tail > 0 && before.at(before.size() - tail).isLowSurrogate())
        --tail;
    return TextDifference{head, before.size() - head - tail, after.size() - head - tail};
}
