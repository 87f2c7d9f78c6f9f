#pragma once
// Very long paragraphs shown in pieces. Qt lays a paragraph out as a whole,
// and a paragraph of hundreds of thousands of characters (above all one
// without blanks) takes it seconds to minutes, again at every change of the
// paragraph. A field that shows pieces therefore shows such a paragraph as
// a row of paragraphs of at most kLongestPiece characters, cut after a blank
// where one is near; every piece but the first carries a mark in its block
// format.
// The text itself never changes: what is copied, sent or read back from the
// field joins the pieces again.
#include <QString>
#include <QTextFormat>
#include <functional>
#include <memory>

class QMimeData;
class QTextBlockFormat;
class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace DisplayPieces {

// A field that shows very long paragraphs in pieces: its copies and drags
// give SelectionMimeData, and what is pasted into it goes through Paste. Only
// such a field is given pieces, so that what is copied from any field is the
// text itself.
class Field
{
public:
    virtual ~Field() = default;
};

// Whether the field is one that shows pieces (above).
bool ShownInPieces(const QTextEdit *field);

constexpr int kLongestPiece = 1000;
// The mark of a piece that continues the paragraph before it.
constexpr int kContinuesProperty = QTextFormat::UserProperty + 0x5C1;

bool Continues(const QTextBlockFormat &format);

// Cuts the paragraphs that lie between the positions from and to (both
// included) into pieces. The paragraph that holds from keeps its own mark;
// every later one starts as a paragraph of its own, as a new line end that
// inherited a mark from the paragraph it split must.
void Cut(QTextDocument &document, int from, int to);

// Runs put, which adds text at the end of the document (append true) or
// replaces its text, as one change laid out once, what it put there cut
// into pieces.
void Put(QTextDocument &document, bool append, const std::function<void()> &put);

// Runs paste, the field's own insertion of what is pasted or dropped, as one
// change laid out once, what came in cut into pieces.
void Paste(QTextEdit &field, const std::function<void()> &paste);

// Starts a new paragraph at the field's cursor, as Return does: a line end
// typed into a piece starts a paragraph of its own.
void InsertLineEnd(QTextEdit &field);

// A copy of the document with its pieces joined again.
std::unique_ptr<QTextDocument> Joined(const QTextDocument &document);

// The selection as plain and rich text, its pieces joined again.
QMimeData *SelectionMimeData(const QTextCursor &selection);

} // namespace DisplayPieces
