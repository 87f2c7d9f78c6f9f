/*
 * Divides a list's width between its name column and its figure columns. Share gives the figures
 * what they want, their least, or something between; Widening turns the result into extra pixels
 * for the list.
 */
#include "loot/widgets/namesandfigures.h"

#include <algorithm>

namespace NamesAndFigures {

Widths Share(int available, int name, int nameDesign, const QList<Column> &columns)
{
    const int space = available - std::min(name, std::max(nameDesign, available / 2));
    QList<int> wanted;
    QList<int> least;
    int wantedSum = 0;
    int leastSum = 0;
    for (const Column &c : columns) {
        least.append(std::max(c.heading, c.smallest));
        // Includes the least, so no column's share of the rest is negative.
        wanted.append(std::max({c.design, c.heading, c.figure, least.last()}));
        leastSum += least.last();
        wantedSum += wanted.last();
    }
    if (wantedSum <= space)
        return {wanted, 0, 0};
    if (leastSum >= space)
        return {least, leastSum - space, wantedSum - space};
    // Between the two: each column gets its least and a share of the rest
    // as large as what it wanted beyond that.
    Widths widths{least, 0, wantedSum - space};
    const int rest = space - leastSum;
    int given = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // The divisor is above zero, as leastSum < space < wantedSum. Two columns with least 50,
        // wanted 80 and space 131 get 15 each; the last takes the odd pixel.
        const int share = int(qint64(rest) * (wanted.at(i) - least.at(i)) / (wantedSum - leastSum));
        widths.figures[i] += share;
        given += share;
    }
    if (!widths.figures.isEmpty())
        widths.figures.last() += std::min(rest - given, wanted.last() - widths.figures.last());
    return widths;
}

int Widening(const Widths &widths)
{
    return widths.lacking > 0 ? std::min(widths.wanting, widths.lacking + kSpare) : 0;
}

} // namespace NamesAndFigures
