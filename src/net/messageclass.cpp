/*
 * Holds a message as four properties and carries it to XML and back. Fill sets the properties,
 * CreateXML writes them once and keeps the text, and both ReadMessage forms clear the message,
 * parse, and let readDocument copy in what was found. Fill does not drop the kept text, so Clear
 * has to come before it, or CreateXML would return the former message. The readers here replace
 * missing or mistyped properties with defaults.
 */
#include "net/messageclass.h"

#include "core/globalmodule.h"
#include "model/base64stringobj.h"
#include "model/classtags.h"
#include "model/dictionaryclass.h"
#include "model/variantsconvert.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "net/communications.h"
#include "net/messagesize.h"

#include <QDomDocument>

namespace {
const QString kType = QStringLiteral("Type");
const QString kSender = QStringLiteral("Sender");
const QString kRecipients = QStringLiteral("Recipients");
const QString kMessage = QStringLiteral("Message");
} // namespace

MessageClass::MessageClass() : BaseXMLObj(Variant())
{
    // The class tags must be known before XML is read, so both constructors register them first.
    NetClassTags::Register();
    Clear();
}

MessageClass::MessageClass(const QString &xml) : BaseXMLObj(Variant())
{
    NetClassTags::Register();
    ReadMessage(xml);
}

QStringList MessageClass::ChatChannelTags()
{
    return {QStringLiteral("Message"), QStringLiteral("VariantList"), QStringLiteral("Participant")};
}

QStringList MessageClass::FileChannelTags()
{
    // Base64String is accepted only on top of the chat tags, so a chat message cannot bring in
    // such an object.
    return ChatChannelTags() << QStringLiteral("Base64String");
}

QStringList MessageClass::RelayTags()
{
    // Participant is left out, so participant records are not built from text read with this list.
    return {QStringLiteral("Message"), QStringLiteral("VariantList")};
}

void MessageClass::Clear()
{
    properties->setValue(kMessage, Variant());
    // A new list is made rather than the old one emptied, because callers may still hold the old
    // one.
    properties->setValue(kRecipients, std::make_shared<VariantListClass>());
    // A cleared message carries the own name as sender until a text read replaces it.
    properties->setValue(kSender, Communications::Sender());
    properties->setValue(kType, NetMessageTypes::kMessageType_None);
    soundPlayed = false;
    rawXml.clear();
    mFileContent.clear();
    mHasFileContent = false;
    mContentStart = -1;
    mContentLength = 0;
    xmlstrBuff.clear();
    XMLMessageSize = 0;
}

QString MessageClass::CreateXML()
{
    if (xmlstrBuff.isEmpty()) {
        xmlstrBuff = ToXMLString();
        // The size is in UTF-8 bytes, not characters ("é" counts as 2), and is capped at the
        // largest qint32.
        XMLMessageSize = qint32(qMin<qsizetype>(xmlstrBuff.toUtf8().size(), std::numeric_limits<qint32>::max()));
    }
    return xmlstrBuff;
}

std::optional<QString> MessageClass::CreateXMLWithin(qsizetype maxBytes)
{
    // The estimate spares writing a huge text and is skipped once a text is kept, as its exact
    // size is then known. The check after CreateXML decides close cases: with maxBytes 1000, 1000
    // bytes pass and 1001 do not.
    if (xmlstrBuff.isEmpty() && NetMessageSize::EstimateExceeds(Variant(selfPointer()), maxBytes))
        return std::nullopt;
    const QString text = CreateXML();
    if (XMLMessageSize > maxBytes)
        return std::nullopt;
    return text;
}

bool MessageClass::ReadMessage(const QString &xml, const QStringList &acceptedTags)
{
    Clear();
    QDomDocument doc;
    XMLmodule::XmlParseError error;
    const bool parsed = XMLmodule::ParseXml(doc, xml, &error);
    return readDocument(parsed, parsed ? QString() : xml.left(200), error, doc, acceptedTags);
}

bool MessageClass::ReadMessage(const QByteArray &utf8Xml, const QStringList &acceptedTags)
{
    Clear();
    QDomDocument doc;
    XMLmodule::XmlParseError error;
    const bool parsed = XMLmodule::ParseXml(doc, utf8Xml, &error);
    // The cut is at 200 bytes here, so text beyond ASCII is quoted with fewer characters.
    return readDocument(parsed, parsed ? QString() : QString::fromUtf8(utf8Xml.left(200)), error, doc, acceptedTags);
}

bool MessageClass::readDocument(bool parsed, const QString &quoted, const XMLmodule::XmlParseError &error,
                                const QDomDocument &doc, const QStringList &acceptedTags)
{
    if (!parsed) {
        GlobalModule::xERROR(QStringLiteral("There was an Fatal Error parcing this string: ") + quoted
                             + QStringLiteral("\nXML Exception Error: ") + QString::number(error.number)
                             + QStringLiteral(" line ") + QString::number(error.line) + QStringLiteral(": ")
                             + error.message);
        return false;
    }
    // This object must live until the loop ends: FromXML is not handed the accepted tags and
    // depends on it.
    XMLmodule::AcceptedClassTags accepted(acceptedTags);
    const Variant parent(selfPointer());
    // Children of the root that are no message are passed over, and of several messages the last
    // is copied last. Without one the result is still true and the type stays None, so true means
    // only that the XML could be parsed.
    for (QDomNode node = doc.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const Variant value = XMLmodule::FromXML(node, parent);
        if (auto read = value.as<MessageClass>())
            Copy_BaseXMLObj(*read);
    }
    xmlstrBuff.clear();
    return true;
}

QString MessageClass::Sender() const { return Variants::VariantToString(properties->value(kSender)); }

VariantListPtr MessageClass::Recipients() const
{
    auto list = properties->value(kRecipients).as<VariantListClass>();
    // A missing or mistyped list gives an empty one, which reads as everyone; it is not stored in
    // the message.
    return list ? list : std::make_shared<VariantListClass>();
}

QString MessageClass::RecipientsAsString() const
{
    const VariantListPtr list = Recipients();
    if (list->IsEmpty())
        return QStringLiteral("Everyone");
    QStringList names;
    // Names are listed from last to first: A, B, C gives "C, B, A".
    for (int i = list->UBound(); i >= 0; --i)
        names << ParticipantClass::EntryName(list->ListData.at(i));
    return names.join(QStringLiteral(", "));
}

VariantListPtr MessageClass::SenderAsArray() const
{
    auto list = std::make_shared<VariantListClass>();
    list->Append(Sender());
    return list;
}

qint32 MessageClass::MessageType() const
{
    const Variant type = properties->value(kType);
    // A type that is not a number, as a peer's text may hold, counts as None.
    return type.isNumeric() ? type.toInteger() : NetMessageTypes::kMessageType_None;
}

Variant MessageClass::Message() const { return properties->value(kMessage); }

VariantListPtr MessageClass::MessageArray() const
{
    auto list = Message().as<VariantListClass>();
    // The report does not replace the result: null is still returned, so callers must check it.
    if (!list)
        GlobalModule::xERROR(QStringLiteral("v is not an VariantListClass in MessageClass.MessageArray()"));
    return list;
}

void MessageClass::Fill(const Variant &payload, const VariantListPtr &recipients, qint32 type)
{
    properties->setValue(kMessage, payload);
    // A null list becomes an empty one, so it addresses everyone.
    properties->setValue(kRecipients, recipients ? recipients : std::make_shared<VariantListClass>());
    properties->setValue(kSender, Communications::Sender());
    properties->setValue(kType, type);
}

Variant MessageClass::Field(int index) const
{
    const auto list = Message().as<VariantListClass>();
    // A payload that is no list, or is too short, gives nil instead of a read past its end.
    if (!list || index < 0 || index >= list->Count())
        return Variant();
    return list->ListData.at(index);
}

void MessageClass::ExpectType(qint32 type, const QString &report) const
{
    // A mismatch is only reported; the calling reader carries on.
    if (MessageType() != type)
        GlobalModule::xERROR(report);
}

namespace NetClassTags {

void Register()
{
    // A static local is initialised once, on the first call, even if threads arrive together, so
    // repeated calls do not register the tags again.
    static const bool registered = [] {
        XMLmodule::RegisterClassTag<MessageClass>(QStringLiteral("Message"), 34,
                                                  [](const Variant &) { return std::make_shared<MessageClass>(); });
        XMLmodule::RegisterClassTag<ParticipantClass>(
            QStringLiteral("Participant"), 35, [](const Variant &) { return std::make_shared<ParticipantClass>(QString()); });
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace NetClassTags
