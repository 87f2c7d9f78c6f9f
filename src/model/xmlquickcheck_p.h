#pragma once
// A first look at a document before it is read: for the plain markup this
// program writes (ASCII text without entities, elements with attributes,
// comments, indentation), one quick scan tells that the quick reader takes
// the document and counts the cells of each element. Anything else
// (entities, other characters, a fault) gets no answer, and the full check
// decides; so the scan only ever accepts what that check accepts.
#include <QByteArrayView>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace XMLmodule::detail {

// True when the document is plain and well formed, with valueChildren
// filled as the full check fills it: for each element in the order they
// start, how many of its child elements are cells. False says nothing about
// the document (valueChildren is then left in any state).
bool QuickCheckPlain(QByteArrayView xml, std::vector<qint32> &valueChildren);

// The same scan a part at a time, so that a large document is checked in
// slices from the event loop. The bytes must stay as they are meanwhile.
class PlainCheck
{
public:
    enum class Result { More, Plain, NotPlain };
    PlainCheck(QByteArrayView xml, std::vector<qint32> &valueChildren);
    // Scans about that many more bytes (a node is never cut); Plain and
    // NotPlain are QuickCheckPlain's answers.
    Result step(qsizetype bytes);

private:
    bool declaration();
    // The nodes from mAt on until stop is passed (a node is never cut);
    // false when the document is not plain.
    bool scan(const char *stop);

    struct Open {
        const char *name;
        qsizetype size;
        qint64 element;
    };
    const char *mAt;
    const char *mEnd;
    std::vector<qint32> &valueChildren;
    bool started = false;
    std::vector<Open> open;
    std::vector<std::pair<const char *, qsizetype>> attributeNames;
    const char *lastName = nullptr; // of the last start tag
    qsizetype lastNameSize = 0;
    bool rootSeen = false;
    qint64 nodes = 0; // elements and texts: at least the nodes the parse counts
};

} // namespace XMLmodule::detail
