#pragma once
// The oracle's sayings: the table of "The_Wise_VL.xml" in Main_Data's
// TableData folder, one saying per row in column 0, and the rows shown most
// recently, which are held back so that a saying does not come again at
// once: about the last half of the rows.
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TableClass;

class OracleSayings
{
public:
    enum class ReadResult {
        Read,         // a table of sayings, or a file without one: the window stays
        CloseWindow,  // no file, or not XML: the window closes
    };

    // Reads the sayings file, reporting a missing or unreadable file with
    // the standard warnings. parent owns the objects read.
    ReadResult ReadData(const QVariant &unused = {});
    // The next saying, drawn from the dice's random source; nothing without
    // sayings.
    std::optional<QString> ShowRandomMessage();

    std::shared_ptr<TableClass> myList;
    QList<qint32> theRandomList;
};
