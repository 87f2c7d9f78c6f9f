/*
 * Keeps a payload as Base64 text and as decoded bytes, and moves it to and from XML. SetString and
 * FromXML set both forms together; ToXML writes only the text.
 */
#include "model/base64stringobj.h"

#include "model/xmlmodule.h"
#include "model/xmlsink_p.h"

#include "core/globalmodule.h"
#include "platform/base64.h"

#include <QRegularExpression>

namespace {
const QString kElement = QStringLiteral("Base64String");
} // namespace

QByteArray Base64StringObj::GetString()
{
    if (cachedCopy.isEmpty())
        return cachedCopy;
    cachedCopy = Base64::Decode(myString);
    return cachedCopy;
}

void Base64StringObj::SetString(const QByteArray &bytes)
{
    myString = Base64::Encode(bytes);
    cachedCopy = bytes;
}

void Base64StringObj::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::detail::SinkFor sink(node, doc);
    sink.get().open(kElement, indentLevel);
    sink.get().attribute(QStringLiteral("Type"), kElement);
    sink.get().text(myString);
    sink.get().close(indentLevel, true);
}

void Base64StringObj::FromXML(const QDomNode &node)
{
    if (!node.hasChildNodes()) {
        // The payload held so far stays as it was.
        GlobalModule::xERROR(QStringLiteral("xnode.Child <= 0 in Base64StringObj.FromXML()"));
        return;
    }
    // The payload lies two levels down: the node's first child is the element, whose own first
    // child is the text.
    const QDomNode inner = node.firstChild();
    if (!inner.hasChildNodes())
        return;
    // The layout text around the Base64 is dropped, so that reading and
    // writing a payload again does not add another indent every time.
    myString = inner.firstChild().nodeValue();
    // Must precede the decoding: "QUJD" between line breaks and indents becomes plain "QUJD",
    // which decodes to "ABC".
    myString.remove(QRegularExpression(QStringLiteral("\\s")));
    cachedCopy = Base64::Decode(myString);
}
