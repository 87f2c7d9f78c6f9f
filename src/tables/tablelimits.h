#pragma once
// How large a table may grow. Sizes come from files, peers and scripts, so
// they are checked before anything is allocated.
#include <QtGlobal>

namespace TableLimits {

constexpr int kMaxRows = 1000000;
constexpr int kMaxColumns = 4096;
constexpr qint64 kMaxCells = 4000000;

inline bool fits(qint64 rows, qint64 columns)
{
    return rows >= 0 && columns >= 0 && rows <= kMaxRows && columns <= kMaxColumns
        && rows * columns <= kMaxCells;
}

} // namespace TableLimits
