#pragma once
// Where one text differs from another: the one stretch of the first that
// the second has another stretch in place of, found from both ends, so that
// a field showing the first can be changed into the second by replacing
// that stretch alone. A surrogate pair is never split.
#include <QStringView>
#include <optional>

struct TextDifference {
    qsizetype start = 0;
    // Units of before from start that after replaces ...
    qsizetype removed = 0;
    // ... by this many of its own, from the same start.
    qsizetype inserted = 0;

    // Nothing when the texts are the same.
    static std::optional<TextDifference> Between(QStringView before, QStringView after);
};
