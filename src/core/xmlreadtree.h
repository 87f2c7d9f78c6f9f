#pragma once
// XML read from outside, kept whole as a small tree: every text node stays,
// blanks included, so that a text of spaces reads back as spaces. Parsing
// never loads a DTD or an external entity, and refuses documents nested
// deeper than a fixed limit, so hostile files give "not readable", never a
// crash.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct XmlReadNode {
    enum class Kind { Element, Text, CData, Comment, ProcessingInstruction, EntityReference };

    Kind kind = Kind::Element;
    QString name;   // element name, instruction target or entity name
    QString value;  // text, CDATA, comment or instruction data
    QList<std::pair<QString, QString>> attributes;
    std::vector<XmlReadNode> children;

    bool isElement() const { return kind == Kind::Element; }
    // The attribute's value, matched without letter case; empty when absent.
    QString attribute(const QString &attributeName) const;
    // The node as XML text (markup included), as a DOM would serialise it.
    QString toXml() const;
};

namespace XmlReadTree {

// Deepest element nesting accepted.
constexpr int kMaxDepth = 256;

// The document element, or nothing when the text is not well-formed XML or
// nests too deeply. Bytes honour the encoding their declaration names.
std::optional<XmlReadNode> parse(const QByteArray &bytes);
std::optional<XmlReadNode> parse(const QString &text);

} // namespace XmlReadTree
