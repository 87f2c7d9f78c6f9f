#pragma once
// Item data roles that hold VL_ListBox's cell and row settings, shared by
// the list's source files and its delegate. Row settings sit on column 0.
#include <Qt>

namespace VL_ListBoxRoles {
enum : int {
    CellType = Qt::UserRole + 0x5600,
    CellCheck,
    CellTag,
    CellAlignment,
    RowTag,
    RowDepth,
    RowFolder,
    RowExpanded,
};
// Pixels per depth level, and the width of the disclosure triangle's place.
constexpr int kIndent = 16;
} // namespace VL_ListBoxRoles
