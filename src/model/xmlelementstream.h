#pragma once
// A document read from a device a token at a time by the rules of ParseXml
// (no DTD, nesting and node counts capped, names as they are written, the
// same texts kept), for a reader that goes through a large document and
// builds only the elements it keeps: such an element, read whole, is the
// element ParseXml builds, so the reader takes what every other reader of
// the document takes.
#include "model/xmldocuments.h"
#include "platform/variant.h"

#include <QDomElement>
#include <QString>
#include <memory>

class QIODevice;

namespace XMLmodule {

class ElementStream
{
public:
    // Waiting: the document given so far (addData) is read; more of it is
    // needed for the next token.
    enum class Token { Start, End, Other, Finished, Refused, Waiting };

    // device is open for reading and outlives the stream.
    explicit ElementStream(QIODevice *device);
    // A stream given its document in parts, so that no step reads more of
    // it than the part it was given, however long a token.
    ElementStream();
    // The same for the plain XML this program writes, read by the quick
    // reader at a small part of the cost: a document it does not take
    // (other markup, or a fault) is Refused with notPlain(), and is then
    // read from its start by a stream of the other kind, which takes it or
    // words its refusal. Until then it reads what the other kind reads.
    struct PlainOnly {};
    explicit ElementStream(PlainOnly);
    void addData(const QByteArray &bytes);
    // The whole document was given: a document that ran out before its end
    // is refused.
    void endData();
    // Whether the last call ran out of the document given: the same call
    // then goes on, after addData, from where it stopped.
    bool waiting() const;
    ~ElementStream();
    ElementStream(const ElementStream &) = delete;
    ElementStream &operator=(const ElementStream &) = delete;

    // Reads on to the next token; Finished at the end of a document read
    // whole, Refused from the first fault on.
    Token next();
    // After Start: the element's name and the value of one of its
    // attributes (empty when it has none of that name), as written.
    const QString &name() const;
    QString attribute(const QString &name) const;
    // After Start: the element read to its end, as ParseXml builds it, the
    // last child of doc; null when the document is refused inside it, or
    // while it waits for more of the document (the same call then goes on).
    QDomElement readElement(QDomDocument &doc);
    // The same element's value, as FromXML reads that element, built only
    // in the compact tree; nil where readElement gives null.
    Variant readValue(const Variant &parent);
    // After Start: the element passed over to its end.
    void skipElement();

    bool refused() const;
    // Refused by a stream of the quick reader, which words no fault.
    bool notPlain() const;
    // After Refused: the fault and where it stands, as ParseXml gives them.
    const XmlParseError &error() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace XMLmodule
