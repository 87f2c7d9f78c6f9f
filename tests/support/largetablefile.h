#pragma once
// A table file of many text cells, written straight as text so that making
// it takes no memory to speak of: the input of the tests and benchmarks that
// measure what reading and writing large table files costs.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace LargeTableFile {

// Writes a table file ("TableFile" header, one table) of rows by columns
// cells, each a short text of its own, declaring declaredRows rows (rows when
// negative). The file's size in bytes; -1 when it cannot be written.
inline qint64 Write(const QString &path, int rows, int columns, int declaredRows = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n"
                      "<Object Type=\"GeneralInfo\"><FileType Type=\"String\">TableFile</FileType>"
                      "<Name Type=\"String\">Large.xml</Name></Object>\n"
                      "<Object Type=\"Table\"><Name Type=\"String\">Large</Name>";
    text += "<NumRows Type=\"Integer\">" + QByteArray::number((declaredRows < 0 ? rows : declaredRows) - 1)
        + "</NumRows><NumColumns Type=\"Integer\">" + QByteArray::number(columns - 1) + "</NumColumns>\n";
    const qint64 cells = qint64(rows) * columns;
    for (qint64 cell = 0; cell < cells; ++cell) {
        text += "<Value Type=\"String\">c" + QByteArray::number(cell % 1000) + "</Value>\n";
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return -1;
            text.clear();
        }
    }
    for (int c = 0; c < columns; ++c)
        text += "<ColumnName Type=\"String\">Column " + QByteArray::number(c + 1) + "</ColumnName>\n";
    text += "</Object>\n</Root>\n";
    if (file.write(text) != text.size() || !file.flush())
        return -1;
    return file.size();
}

} // namespace LargeTableFile
