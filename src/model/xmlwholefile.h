#pragma once
// Reading a file whose objects read their elements whole (not child by
// child), such as a loot: the file is parsed once into a compact tree and
// its values are read from there, one reading of the text instead of the
// stream's check and second reading. The tree takes the memory of the
// document, as such objects do anyway.
#include "model/xmldocuments.h"

namespace XMLmodule {

// The values of the file's document element with their element names, nils
// left out; nothing when the file cannot be read or is no well-formed XML
// (reported as ReadFileElements reports it).
std::vector<std::pair<QString, Variant>> ReadWholeFileElements(const FolderItemPtr &file, const Variant &parent);

} // namespace XMLmodule
