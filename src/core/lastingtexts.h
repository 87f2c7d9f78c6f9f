#pragma once
// Texts that live as long as the program, for the markup that every document
// repeats (element and attribute names, "Type" values, "True"): a QString
// over such a text holds no reference count, so the many copies a large
// document makes of it (in its tree, its reading, the keys of what it holds)
// cost no atomic operation each. Each thread keeps its own store, never
// freed, so a text handed to another thread stays valid; it is bounded, and a
// text beyond its room is made as an ordinary one.
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace XmlPlain::LastingTexts {

// The lasting text of these ASCII bytes; none once the store is full.
std::optional<QString> get(QByteArrayView latin1);

} // namespace XmlPlain::LastingTexts
