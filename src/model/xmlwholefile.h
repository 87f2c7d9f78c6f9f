#pragma once
// Reading a file whose objects read their elements whole (not child by
// child), such as a loot: the file is parsed once into a compact tree and
// its values are read from there, one reading of the text instead of the
// stream's check and second reading. The tree takes the memory of the
// document, as such objects do anyway.
#include "model/xmldocuments.h"

#include <memory>

namespace XMLmodule {

namespace detail {
class NodeTree;
}

// A document held whole in the compact tree, parsed with the rules of
// ParseXml (no DTD, capped nodes) by the quick reader where it can: far
// cheaper than a QDomDocument for a large document read once.
class WholeDocument
{
public:
    WholeDocument();
    ~WholeDocument();
    WholeDocument(const WholeDocument &) = delete;
    WholeDocument &operator=(const WholeDocument &) = delete;

    // False with the error filled in where ParseXml would refuse the bytes.
    bool parse(const QByteArray &xml, XmlParseError *error);
    // How many elements have exactly this name, at any depth.
    qint64 countElements(const QString &name) const;
    // The values of the document element's child elements with their names,
    // in order, nils included (as FromXML reads each).
    std::vector<std::pair<QString, Variant>> readElements(const Variant &parent) const;

private:
    std::unique_ptr<detail::NodeTree> mTree;
};

// The values of the file's document element with their element names, nils
// left out; nothing when the file cannot be read or is no well-formed XML
// (reported as ReadFileElements reports it).
std::vector<std::pair<QString, Variant>> ReadWholeFileElements(const FolderItemPtr &file, const Variant &parent);

} // namespace XMLmodule
