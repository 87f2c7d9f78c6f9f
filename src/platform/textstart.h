#pragma once
// The start of a text as far as a view can show it: the first lines, each
// cut to the characters a line of the view can hold. A cell, a field or a
// preview lays out only this, so a text of many megabytes on one line costs
// what a short one does.
#include <QString>

#include <algorithm>

namespace TextStart {

struct Start {
    QString text;
    bool linesLeftOut = false; // lines after the last one kept were left out
    bool lineCut = false;      // a kept line went on past the characters kept
};

// The first lines of text, each cut to at most columns characters (a
// surrogate pair is never split), joined by lineEnd ("\r", "\n" and "\r\n"
// each end a line). Finding the lines reads the text once, with the fast
// search for line ends; only the characters kept are copied.
Start Lines(const QString &text, qsizetype lines, qsizetype columns, QChar lineEnd = u'\r');

// Whether a line of text (ended by "\r", "\n" or "\r\n") holds more than
// columns characters. Reads the text with the fast search for line ends and
// stops at the first such line.
bool HasLineOver(QStringView text, qsizetype columns);

// Text cut to at most columns characters, with an ellipsis after them when
// it goes on; its line ends are kept.
QString Cut(const QString &text, qsizetype columns);

// The first line of text, cut to at most columns characters with an
// ellipsis after them when it goes on: what a one-line view (a cell) shows.
QString FirstLine(const QString &text, qsizetype columns);

// The characters a line pixels wide can show: at most one a pixel, twice
// over for marks that take no room of their own.
inline qsizetype ColumnsIn(int pixels) { return 2 * qsizetype(std::max(pixels, 0)) + 8; }

} // namespace TextStart
