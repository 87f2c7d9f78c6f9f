#pragma once
// A first look at a document before it is read: for the plain markup this
// program writes (ASCII text without entities, elements with attributes,
// comments, indentation), one quick scan tells that the quick reader takes
// the document and counts the cells of each element. Anything else
// (entities, other characters, a fault) gets no answer, and the full check
// decides; so the scan only ever accepts what that check accepts.
#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

namespace XMLmodule::detail {

// True when the document is plain and well formed, with valueChildren
// filled as the full check fills it: for each element in the order they
// start, how many of its child elements are cells. False says nothing about
// the document (valueChildren is then left in any state).
bool QuickCheckPlain(QByteArrayView xml, std::vector<qint32> &valueChildren);

} // namespace XMLmodule::detail
