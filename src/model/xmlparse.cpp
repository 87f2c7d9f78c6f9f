// Parsing XML from outside into a QDomDocument. The document is built from a
// QXmlStreamReader so that every rule for untrusted input sits in one place:
// no DTD is accepted (so no entity, internal or external, is ever expanded),
// nesting and node counts are capped, and processing instructions are
// dropped. White-space-only text between elements (the indentation) is
// dropped too; white space that is the whole content of an element without
// children and holds no line end (a string of tabs) is kept, since it is a
// value and not layout.
#include "model/xmldocuments.h"

#include "core/prompts.h"
#include "platform/text.h"

#include <QXmlStreamReader>

namespace XMLmodule {

namespace {

bool isXmlWhiteSpace(const QString &text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

class DocumentBuilder
{
public:
    DocumentBuilder(QDomDocument &doc, QXmlStreamReader &reader) : mDoc(doc), mReader(reader), mCurrent(doc) {}

    bool build(XmlParseError *error)
    {
        mDoc = QDomDocument();
        mDoc.createTextNode(QString()); // a fresh document only becomes a node once it has made one
        mCurrent = mDoc;
        mReader.setNamespaceProcessing(false);
        while (!mReader.atEnd() && !mReader.hasError())
            step(mReader.readNext());
        if (!mReader.hasError())
            return true;
        if (error)
            *error = {int(mReader.error()), int(mReader.lineNumber()), int(mReader.columnNumber()),
                      mReader.errorString()};
        mDoc = QDomDocument();
        return false;
    }

private:
    void step(QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::DTD: mReader.raiseError(QStringLiteral("A DTD is not accepted in this document")); break;
        case QXmlStreamReader::EntityReference:
            mReader.raiseError(QStringLiteral("Unknown entity: ") + mReader.name().toString());
            break;
        case QXmlStreamReader::StartElement: startElement(); break;
        case QXmlStreamReader::EndElement: endElement(); break;
        case QXmlStreamReader::Characters: mText += mReader.text(); break;
        case QXmlStreamReader::Comment:
            flushText();
            append(mDoc.createComment(mReader.text().toString()));
            break;
        default: flushText(); break;
        }
    }

    void startElement()
    {
        flushText();
        if (++mDepth > kMaxElementDepth) {
            mReader.raiseError(QStringLiteral("Elements are nested too deeply"));
            return;
        }
        QDomElement element = mDoc.createElement(mReader.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : mReader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        if (append(element))
            mCurrent = element;
    }

    void endElement()
    {
        if (!mText.isEmpty() && isXmlWhiteSpace(mText) && !mCurrent.hasChildNodes() && !mText.contains(u'\n')
            && !mText.contains(u'\r'))
            append(mDoc.createTextNode(mText));
        else
            flushText();
        mText.clear();
        mCurrent = mCurrent.parentNode();
        --mDepth;
    }

    void flushText()
    {
        if (!mText.isEmpty() && !isXmlWhiteSpace(mText) && !mCurrent.isDocument())
            append(mDoc.createTextNode(mText));
        mText.clear();
    }

    bool append(const QDomNode &node)
    {
        if (++mNodes > kMaxDocumentNodes) {
            mReader.raiseError(QStringLiteral("The document holds too many nodes"));
            return false;
        }
        mCurrent.appendChild(node);
        return true;
    }

    QDomDocument &mDoc;
    QXmlStreamReader &mReader;
    QDomNode mCurrent;
    QString mText;
    int mDepth = 0;
    qint64 mNodes = 0;
};

} // namespace

bool ParseXml(QDomDocument &doc, const QByteArray &xml, XmlParseError *error)
{
    QXmlStreamReader reader(xml);
    return DocumentBuilder(doc, reader).build(error);
}

bool ParseXml(QDomDocument &doc, const QString &xml, XmlParseError *error)
{
    QXmlStreamReader reader(xml);
    return DocumentBuilder(doc, reader).build(error);
}

QString DocumentText(const QDomDocument &doc)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + doc.toString(-1);
}

bool vl_LoadXML(QDomDocument &doc, const QString &text)
{
    XmlParseError error;
    if (ParseXml(doc, text, &error))
        return true;
    const QString eol = Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("There was an Fatal Error parcing this string: ") + text + eol + eol
                       + QStringLiteral("XML Exception Error: ") + QString::number(error.number) + eol
                       + QString::number(error.line) + eol + error.message);
    return false;
}

} // namespace XMLmodule
