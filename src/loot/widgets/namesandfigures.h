#pragma once
// How a list of names and figures (a loot's members with their totals, a
// split's share holders with what they took and got) shares its width: the
// name column keeps its longest name whole, up to what its design gives it
// or half of what the two kinds of column share, whichever is more; each
// figure column is as wide as its heading and its
// longest figure in the smallest font a figure may take, and as wide as its
// design or its longest figure in the list's own font where there is room.
// When even the smallest widths do not fit, the list lacks pixels, which its
// owner gives it by widening it. Pure arithmetic, so the rules are tested
// without a list.
#include <QList>

namespace NamesAndFigures {

// The pixels one figure column needs.
struct Column {
    int heading = 0;  // its heading, whole
    int design = 0;   // what the design gives it
    int figure = 0;   // its longest figure in the list's font
    int smallest = 0; // its longest figure in the smallest font a figure may take
};

struct Widths {
    QList<int> figures; // each figure column's pixels, in the order given
    int lacking = 0;    // the pixels the list needs beyond available
    int wanting = 0;    // ... for its figures in the list's own font
};

// available: the pixels the name column and the figure columns share;
// name: the pixels the longest name needs; nameDesign: what the design
// gives the name column.
Widths Share(int available, int name, int nameDesign, const QList<Column> &columns);

// The pixels a list that lacks some widens by: up to kSpare more, so that its
// figures keep the list's own font where that is enough; 0 when it lacks none.
constexpr int kSpare = 40;
int Widening(const Widths &widths);

} // namespace NamesAndFigures
