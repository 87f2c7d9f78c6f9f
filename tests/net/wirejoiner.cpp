/*
 * Plays the joining side of a session over two plain TCP sockets, one for chat and one for files.
 * Outgoing calls build message XML from small text helpers, then frame it: a binary length in
 * front on the chat socket, a decimal length, a colon and an end tag on the file socket. Incoming
 * bytes gather in one buffer per socket until a message is whole, are parsed into Message records
 * and land in the chat or files list, which tests poll while the event loop runs. Join has to come
 * first, since it sets the file port used by later reconnects.
 */
#include "wirejoiner.h"

#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>

namespace wirexml {

const QByteArray kPacketStart = "<verozepacketetillv>";
const QByteArray kPacketEnd = "</verozepacketetillv>";
const QByteArray kFileEnd = "*V*e*l**l*o*m*a*r**E*n*d**T*a*g*";
// Join puts this mark in front of its name until the host has accepted it, and handleChat also
// takes messages addressed to the marked name.
const QString kPending = QStringLiteral("_NeedsVerified..........");

// One element of a message's XML: its name, its "Type", its text and its
// child elements.
struct Element {
    QString name;
    QString type;
    QString text;
    QList<Element> children;
    // The first child of that name wins. The pointer leads into the children list, so it holds
    // only while the element lives and its list is unchanged.
    const Element *child(const QString &wanted) const
    {
        for (const Element &c : children)
            if (c.name == wanted)
                return &c;
        return nullptr;
    }
};

// Expects the reader to stand on a start element and reads through its matching end, calling
// itself for each child. False means the text ended or broke off before that end, and the elements
// above give up too.
bool readElement(QXmlStreamReader &xml, Element &into)
{
    into.name = xml.name().toString();
    into.type = xml.attributes().value(QStringLiteral("Type")).toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Element child;
            if (!readElement(xml, child))
                return false;
            into.children.append(child);
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            // The reader may hand over one text in several runs, so they are joined. Runs of
            // nothing but white space are skipped, which keeps indentation out but also makes a
            // text of blanks read as empty.
            into.text += xml.text();
        } else if (xml.isEndElement()) {
            return true;
        }
    }
    return false;
}

// The texts of a value: a name for a participant record, the decoded bytes
// of a Base64 payload, the text of a scalar.
QString valueText(const Element &value, QByteArray *content)
{
    if (value.type == u"Participant") {
        const Element *name = value.child(QStringLiteral("Name"));
        return name ? name->text : QString();
    }
    // The bytes sit in an inner element that has the same name as the type. They go to content,
    // while the empty string returned keeps the entry's place in the fields: a file message still
    // has its name at index 5.
    if (value.type == u"Base64String") {
        const Element *inner = value.child(QStringLiteral("Base64String"));
        if (inner && content)
            *content = QByteArray::fromBase64(inner->text.toLatin1());
        return QString();
    }
    return value.text;
}

// Text that cannot be read to the end of its root, or that has no Object, gives a default Message
// with type -1. A part absent from the Object just leaves its member at the default.
WireJoiner::Message readMessage(const QString &text)
{
    WireJoiner::Message message;
    QXmlStreamReader xml(text);
    Element root;
    // Steps over the XML declaration and anything else in front of the root element.
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement() || !readElement(xml, root))
        return message;
    const Element *object = root.child(QStringLiteral("Object"));
    if (!object)
        return message;
    if (const Element *type = object->child(QStringLiteral("Type")))
        message.type = type->text.toInt();
    if (const Element *sender = object->child(QStringLiteral("Sender")))
        message.sender = sender->text;
    if (const Element *recipients = object->child(QStringLiteral("Recipients")))
        for (const Element &entry : recipients->children)
            message.recipients << valueText(entry, nullptr);
    if (const Element *payload = object->child(QStringLiteral("Message"))) {
        // A list gives one field per entry. A lone value, such as the record in a join request,
        // becomes the single field, and a message without a payload has no fields at all.
        if (payload->type == u"VariantList")
            for (const Element &entry : payload->children)
                message.fields << valueText(entry, &message.content);
        else
            message.fields << valueText(*payload, &message.content);
    }
    return message;
}

// Only the text is escaped, so name and type must be plain words. All three go in with one arg
// call, so a "%1" inside the text stays as it is and is not filled in.
QByteArray element(const QString &name, const QString &type, const QString &text)
{
    return QStringLiteral("<%1 Type=\"%2\">%3</%1>").arg(name, type, text.toHtmlEscaped()).toUtf8();
}

// Items are appended as they are and must be finished XML already. No items gives an empty list
// element, which as a recipient list means everyone.
QByteArray list(const QString &name, const QList<QByteArray> &items)
{
    QByteArray xml = QStringLiteral("<%1 Type=\"VariantList\">").arg(name).toUtf8();
    for (const QByteArray &item : items)
        xml += item;
    return xml + QStringLiteral("</%1>").arg(name).toUtf8();
}

QByteArray names(const QStringList &recipients)
{
    QList<QByteArray> items;
    for (const QString &name : recipients)
        items << element(QStringLiteral("ListData"), QStringLiteral("String"), name);
    return list(QStringLiteral("Recipients"), items);
}

QByteArray str(const QString &text)
{
    return element(QStringLiteral("ListData"), QStringLiteral("String"), text);
}

} // namespace wirexml

using namespace wirexml;

WireJoiner::WireJoiner(const QString &name) : mName(name), mChat(new QTcpSocket), mFile(new QTcpSocket)
{
    QObject::connect(mChat.get(), &QTcpSocket::readyRead, [this] { onChat(); });
    QObject::connect(mFile.get(), &QTcpSocket::readyRead, [this] { onFile(); });
    QObject::connect(mFile.get(), &QTcpSocket::connected, [this] { ++fileConnections; });
    // An ended file connection is made again at once, by either side's
    // doing; outside the socket's own event.
    QObject::connect(mFile.get(), &QTcpSocket::disconnected, [this] {
        // The timer belongs to the socket, so it cannot fire once the socket is gone. The buffer
        // is emptied because half a message from the old connection would spoil the first one on
        // the new. The state is checked since a test may have opened the connection again in the
        // meantime.
        QTimer::singleShot(0, mFile.get(), [this] {
            mFileIn.clear();
            if (mFile->state() == QAbstractSocket::UnconnectedState)
                mFile->connectToHost(QStringLiteral("127.0.0.1"), mFilePort);
        });
    });
}

WireJoiner::~WireJoiner()
{
    // These calls drop the signal handlers, not the connections, and must come before the aborts.
    // Otherwise the end of the file connection would call back into an object being destroyed and
    // plan a reconnect.
    mChat->disconnect();
    mFile->disconnect();
    mChat->abort();
    mFile->abort();
}

bool WireJoiner::WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor([&] { return done(); }, timeoutMs);
}

// Searches from the newest back and also finds messages addressed to others, since handleChat
// stores them all. The pointer leads into chat: copy the message before clearing the list or
// running the event loop again.
const WireJoiner::Message *WireJoiner::Last(int type) const
{
    for (qsizetype i = chat.size() - 1; i >= 0; --i)
        if (chat.at(i).type == type)
            return &chat.at(i);
    return nullptr;
}

int WireJoiner::Requests() const
{
    return int(std::count_if(chat.begin(), chat.end(), [](const Message &m) { return m.type == 9; }));
}

bool WireJoiner::FileConnected() const
{
    return mFile->state() == QAbstractSocket::ConnectedState;
}

QByteArray WireJoiner::participantXml(const QString &name) const
{
    return recordXml(QStringLiteral("Message"), name);
}

QByteArray WireJoiner::recordXml(const QString &elementName, const QString &name) const
{
    QByteArray xml = "<" + elementName.toUtf8() + " Type=\"Participant\">";
    xml += element(QStringLiteral("Name"), QStringLiteral("String"), name);
    xml += element(QStringLiteral("TextColor"), QStringLiteral("Color"), QStringLiteral("0,0,0"));
    xml += element(QStringLiteral("TextSize"), QStringLiteral("Integer"), QStringLiteral("12"));
    xml += element(QStringLiteral("IP"), QStringLiteral("String"), QString());
    xml += element(QStringLiteral("MissedPings"), QStringLiteral("Integer"), QStringLiteral("0"));
    xml += element(QStringLiteral("ConnectionType"), QStringLiteral("String"), QStringLiteral("Client"));
    xml += element(QStringLiteral("GMStatus"), QStringLiteral("String"), QStringLiteral("Player"));
    xml += element(QStringLiteral("VLVersion"), QStringLiteral("String"), QStringLiteral("1140"));
    xml += element(QStringLiteral("ScreenName"), QStringLiteral("String"), name);
    return xml + "</" + elementName.toUtf8() + ">";
}

// The payload must be a finished element named Message, or empty for a message that carries none.
QByteArray WireJoiner::messageXml(int type, const QStringList &recipients, const QByteArray &payload) const
{
    QByteArray xml = "<Root><Object Type=\"Message\">";
    xml += element(QStringLiteral("Type"), QStringLiteral("Integer"), QString::number(type));
    xml += element(QStringLiteral("Sender"), QStringLiteral("String"), mName);
    if (recordsAsRecipients && type != 15) {
        QList<QByteArray> records;
        for (const QString &name : recipients)
            records << recordXml(QStringLiteral("ListData"), name);
        xml += list(QStringLiteral("Recipients"), records);
    } else {
        xml += names(recipients);
    }
    xml += payload;
    return xml + "</Object></Root>";
}

void WireJoiner::sendChat(const QByteArray &xml)
{
    // Packet: start tag, the XML in ISO Latin-1, end tag; frame: total
    // length and command 0, both big-endian, then the packet.
    const QByteArray packet = kPacketStart + QString::fromUtf8(xml).toLatin1() + kPacketEnd;
    QByteArray frame(8, '\0');
    // The length counts its own 8 header bytes. With 59 bytes of XML the packet is 20 + 59 + 21 =
    // 100 bytes and the field says 108.
    qToBigEndian<qint32>(qint32(packet.size() + 8), frame.data());
    qToBigEndian<qint32>(0, frame.data() + 4);
    mChat->write(frame + packet);
}

bool WireJoiner::Join(quint16 chatPort)
{
    mFilePort = quint16(chatPort + 1);
    mFile->connectToHost(QStringLiteral("127.0.0.1"), mFilePort);
    if (!WaitFor([this] { return FileConnected(); }))
        return false;
    mChat->connectToHost(QStringLiteral("127.0.0.1"), chatPort);
    if (!WaitFor([this] { return mChat->state() == QAbstractSocket::ConnectedState; }))
        return false;
    sendChat(messageXml(8, {}, participantXml(kPending + mName)));
    // The verdict starts at -1, so any answer ends the wait and a refusal returns without using up
    // the time. It is not reset, so an object is good for one Join.
    return WaitFor([this] { return mVerdict >= 0; }) && mVerdict == 0;
}

void WireJoiner::onChat()
{
    mChatIn += mChat->readAll();
    while (mChatIn.size() >= 8) {
        const qint32 length = qFromBigEndian<qint32>(mChatIn.constData());
        // TCP may cut a frame anywhere, so an incomplete one stays in the buffer until more bytes
        // come. A length below 8 could not even cover the header.
        if (length < 8 || mChatIn.size() < length)
            return;
        QByteArray payload = mChatIn.mid(8, length - 8);
        mChatIn.remove(0, length);
        // One frame may hold several packets back to back. Whatever follows the last whole one is
        // dropped with the frame.
        while (payload.startsWith(kPacketStart)) {
            const qsizetype end = payload.indexOf(kPacketEnd);
            if (end < 0)
                break;
            const QString xml = QString::fromLatin1(payload.mid(kPacketStart.size(), end - kPacketStart.size()));
            payload.remove(0, end + kPacketEnd.size());
            handleChat(readMessage(xml));
        }
    }
}

void WireJoiner::handleChat(const Message &message)
{
    // Stored before the check on recipients, so tests can also see what the host passed on to
    // others.
    chat.append(message);
    const bool toMe = message.recipients.isEmpty() || message.recipients.contains(mName)
                      || message.recipients.contains(kPending + mName);
    if (!toMe)
        return;
    if (message.type == 7 && !message.fields.isEmpty()) {
        mVerdict = message.fields.first().toInt();
        // Once accepted, it sends its record again under the plain name, replacing the marked one
        // from the join request. This happens while Join is still waiting.
        if (mVerdict == 0)
            sendChat(messageXml(2, {}, participantXml(mName)));
        return;
    }
    // Only a ping holding "True" wants a reply. The answer holds "False", so it does not call for
    // another answer in turn.
    if (message.type == 15 && message.fields.value(0) == u"True" && answersPings) {
        // The answer goes to the asker on the chat connection, and on the
        // file connection as a file ping: the XML and the end tag.
        const QByteArray answer = messageXml(15, {message.sender},
                                             list(QStringLiteral("Message"),
                                                  {element(QStringLiteral("ListData"), QStringLiteral("Boolean"),
                                                           QStringLiteral("False"))}));
        sendChat(answer);
        mFile->write(QString::fromUtf8(answer).toLatin1() + kFileEnd);
        ++pingsAnswered;
    }
}

void WireJoiner::onFile()
{
    mFileIn += mFile->readAll();
    // One read may bring several messages, or only part of one. What stands after the last end tag
    // waits for the next read.
    for (qsizetype end = mFileIn.indexOf(kFileEnd); end >= 0; end = mFileIn.indexOf(kFileEnd)) {
        QByteArray item = mFileIn.left(end);
        mFileIn.remove(0, end + kFileEnd.size());
        const qsizetype colon = item.indexOf(':');
        if (colon < 0)
            continue; // a ping
        const qsizetype length = item.left(colon).toLongLong();
        const QByteArray xml = item.mid(colon + 1);
        // The number in front of the colon must equal the bytes of XML after it: "1200:" needs
        // exactly 1200. The item was cut at the first end tag, so a message whose own text holds
        // that tag comes out short and is skipped.
        if (xml.size() != length)
            continue;
        files.append(readMessage(QString::fromUtf8(xml)));
    }
}

void WireJoiner::Offer(const QString &fileName, const QString &path, const QStringList &to)
{
    // Three empty strings come first, which puts the file name at field 3, the type at 4 and the
    // path at 5. An empty recipient list makes the offer to everyone.
    sendChat(messageXml(11, to,
                        list(QStringLiteral("Message"), {str(QString()), str(QString()), str(QString()), str(fileName),
                                                         str(QStringLiteral("PlainFile")), str(path)})));
}

void WireJoiner::ForceRoll(const QString &rollText, const QStringList &to, bool returnPublic)
{
    sendChat(messageXml(16, to,
                        list(QStringLiteral("Message"),
                             {str(rollText), element(QStringLiteral("ListData"), QStringLiteral("Boolean"),
                                                     returnPublic ? QStringLiteral("True") : QStringLiteral("False"))})));
}

void WireJoiner::Request(const QString &holder, const QString &wanted, const QString &fileType)
{
    sendChat(messageXml(9, {holder},
                        list(QStringLiteral("Message"), {str(wanted), str(fileType), list(QStringLiteral("ListData"), {})})));
}

void WireJoiner::SendFile(const QString &to, const QString &fileName, const QString &path, const QString &fileType,
                          const QByteArray &content)
{
    WriteOnFileConnection(FileMessage(to, fileName, path, fileType, content));
}

void WireJoiner::WriteOnChatConnection(const QByteArray &bytes)
{
    mChat->write(bytes);
}

void WireJoiner::WriteOnFileConnection(const QByteArray &bytes)
{
    mFile->write(bytes);
    // Out at once: a test that writes a piece at a time sees each one read
    // apart. A connection still being made takes it once it is up.
    if (mFile->state() == QAbstractSocket::ConnectedState)
        mFile->flush();
}

void WireJoiner::EndFileConnection()
{
    // Bytes still waiting are written out before the connection closes. The disconnected handler
    // then connects again.
    mFile->disconnectFromHost();
}

void WireJoiner::StopReadingFiles()
{
    // The socket stops reading from the system once this much waits.
    constexpr qint64 kUnreadBuffer = 64 * 1024;
    // Only the reading stops. The disconnected handler stays, so a connection that ends in this
    // state still comes again.
    QObject::disconnect(mFile.get(), &QTcpSocket::readyRead, nullptr, nullptr);
    mFile->setReadBufferSize(kUnreadBuffer);
}

void WireJoiner::ReadFilesAgain()
{
    mFile->setReadBufferSize(0);
    QObject::connect(mFile.get(), &QTcpSocket::readyRead, [this] { onFile(); });
    // Bytes already waiting in the socket may raise no new readyRead, so they are fetched by hand.
    onFile();
}

void WireJoiner::LoseFileConnection()
{
    // Unheard, its end does not make it come again.
    const QSignalBlocker quiet(mFile.get());
    mFile->abort();
    // The handler that normally empties this buffer is blocked here, so it is done directly.
    mFileIn.clear();
}

void WireJoiner::ReopenFileConnection()
{
    mFile->connectToHost(QStringLiteral("127.0.0.1"), mFilePort);
}

void WireJoiner::Leave(bool saysSo)
{
    LoseFileConnection();
    if (!saysSo) {
        mChat->abort();
        return;
    }
    // A Disconnect message without a payload: its sender leaves.
    sendChat(messageXml(4, {}, QByteArray()));
    // Closes only after the Disconnect message is written out, whereas an abort would throw it
    // away.
    mChat->disconnectFromHost();
}

void WireJoiner::SayLeaving()
{
    sendChat(messageXml(4, {}, QByteArray()));
}

QByteArray WireJoiner::FileMessage(const QString &to, const QString &fileName, const QString &path,
                                   const QString &fileType, const QByteArray &content) const
{
    const QByteArray base64 = "<ListData Type=\"Base64String\"><Base64String Type=\"Base64String\">"
                              + content.toBase64() + "</Base64String></ListData>";
    const QByteArray xml =
        messageXml(10, {to},
                   list(QStringLiteral("Message"),
                        {str(fileType), base64, str(QString()), str(QString()), str(QString()), str(fileName),
                         element(QStringLiteral("ListData"), QStringLiteral("Long"), QString::number(content.size())),
                         str(path), list(QStringLiteral("ListData"), {})}));
    // The length counts the bytes of XML alone, without the colon and the end tag. The Long field
    // inside is the size of the decoded content: 5000 bytes are announced as 5000, though their
    // Base64 text takes 6668.
    return QByteArray::number(xml.size()) + ':' + xml + kFileEnd;
}

QByteArray WireSample(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The shift changes the pattern from one block of 256 to the next. With seed 3, byte 0 is 3
    // and byte 256 is 3 + 1792 + 1, which wraps to 4. Without it every block would be the same,
    // and a lost or swapped block could go unnoticed.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 8));
    return bytes;
}

QByteArray StoredBytes(const QString &path)
{
    QFile file(path);
    // A missing file and an empty one look the same here, so comparisons prove something only with
    // content that is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString HostErrorLog()
{
    return QString::fromUtf8(StoredBytes(QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt"))));
}
