/*
 * Supplies the column lists by which new Buttons tables are laid out and older ones widened, each
 * built at its first call and then shared.
 */
#include "dice/sets/dicesetcolumns.h"

namespace DiceSetColumns {

// The list's length also sets the width to which DiceSets_SizeButtonTable widens a table.
const QStringList &ButtonColumns()
{
    static const QStringList columns = {
        kDiceRollName, kDiceRoll, kButtonStyle, QStringLiteral("Button Color"),
        QStringLiteral("Up Arrow Roll"), QStringLiteral("Down Arrow Roll"), QStringLiteral("Closed Event"),
        QStringLiteral("Mouse Over Event"), QStringLiteral("Opened Event"), QStringLiteral("Paint Event"),
        QStringLiteral("Post Roll Event"), QStringLiteral("Pre Roll Event"), QStringLiteral("Mouse Exit Event"),
        QStringLiteral("Mouse Enter Event")};
    return columns;
}

// "Mouse Enter Event" is seventh here but last in ButtonColumns, so columns are looked up by name.
const QStringList &NewSetEventOrder()
{
    static const QStringList events = {
        QStringLiteral("Closed Event"), QStringLiteral("Mouse Over Event"), QStringLiteral("Opened Event"),
        QStringLiteral("Paint Event"), QStringLiteral("Post Roll Event"), QStringLiteral("Pre Roll Event"),
        QStringLiteral("Mouse Enter Event"), QStringLiteral("Mouse Exit Event")};
    return events;
}

// A table of 2 columns grows to 6 with these, then to 14 with the events.
const QStringList &UpgradeStyleColumns()
{
    static const QStringList columns = {kButtonStyle, QStringLiteral("Button Color"),
                                        QStringLiteral("Up Arrow Roll"), QStringLiteral("Down Arrow Roll")};
    return columns;
}

// On such a table "Opened Event" lands at index 10, not 8 as in a new set.
const QStringList &UpgradeEventColumns()
{
    static const QStringList events = {
        QStringLiteral("Closed Event"), QStringLiteral("Mouse Over Event"), QStringLiteral("Mouse Enter Event"),
        QStringLiteral("Mouse Exit Event"), QStringLiteral("Opened Event"), QStringLiteral("Paint Event"),
        QStringLiteral("Post Roll Event"), QStringLiteral("Pre Roll Event")};
    return events;
}

} // namespace DiceSetColumns
