// Builders and readers of the file offer, the file request and the file message.
#include "net/messageclass.h"

#include "core/globalmodule.h"
#include "model/base64stringobj.h"
#include "model/variantsconvert.h"
#include "platform/folderitem.h"
#include "platform/text.h"

using namespace NetMessageTypes;

namespace {
const QString kOfferTypeReport =
    QStringLiteral("Message type does not = kMessageType_FileInfo in FileInfo_... Field getter");
}

// The order of the Append calls is the field numbering that the FileInfo_ getters read by: name at
// 3, internal type at 4, path at 5. A new value can go only at the end without changing those
// getters. A file that is null or does not exist leaves the message cleared, with no report.
void MessageClass::CreateAs_FileInfo(const FolderItemPtr &file, const VariantListPtr &recipients,
                                     const QString &internalType)
{
    Clear();
    if (!file || !file->Exists())
        return;
    auto payload = std::make_shared<VariantListClass>();
    payload->Append(file->MacCreator());
    payload->Append(file->MacType());
    payload->Append(QString()); // the platform keeps no file-type registry
    payload->Append(file->Name());
    payload->Append(internalType);
    payload->Append(file->AbsolutePath());
    Fill(Variant(payload), recipients, kMessageType_FileInfo);
}

// Fields are 0 for the wanted file, 1 for its type and 2 for the extra list, as the RequestFile_
// getters expect. A null extraInfo becomes an empty list, so field 2 holds a list either way.
void MessageClass::CreateAs_RequestFile(const QString &participantName, const QString &fileToGet,
                                        const QString &internalType, const VariantListPtr &extraInfo)
{
    Clear();
    auto payload = std::make_shared<VariantListClass>();
    payload->Append(fileToGet);
    payload->Append(internalType);
    payload->Append(Variant(extraInfo ? extraInfo : std::make_shared<VariantListClass>()));
    auto to = std::make_shared<VariantListClass>();
    to->Append(participantName);
    Fill(Variant(payload), to, kMessageType_RequestFile);
}

void MessageClass::CreateAs_File(const FolderItemPtr &file, const VariantListPtr &recipients,
                                 const QString &internalType, const VariantListPtr &extraInfo)
{
    auto content = std::make_shared<Base64StringObj>();
    auto payload = std::make_shared<VariantListClass>();
    Clear();
    if (!file) {
        GlobalModule::xERROR(QStringLiteral("f = nil in MessageClass::CreateAs_File()"));
        return;
    }
    // An unknown type is reported but does not stop the build; the message is still filled with
    // it.
    if (!Text::Equals(internalType, QStringLiteral("PlainFile")) && !Text::Equals(internalType, QStringLiteral("SoundFile"))
        && !Text::Equals(internalType, QStringLiteral("ImageFile")))
        GlobalModule::xERROR(QStringLiteral("Invalid filetype sent to MessageClass::CreateAs_File()"));
    payload->Append(internalType);
    // This object stays empty. The bytes go into mFileContent further down, which File_FileString
    // prefers to field 1, so the raw content is held without a Base64 copy inside the payload.
    payload->Append(Variant(content));
    payload->Append(file->MacCreator());
    payload->Append(file->MacType());
    payload->Append(QString());
    payload->Append(file->Name());
    payload->Append(qint64(file->Length()));
    payload->Append(file->AbsolutePath());
    payload->Append(Variant(extraInfo ? extraInfo : std::make_shared<VariantListClass>()));
    Fill(Variant(payload), recipients, kMessageType_File);
    const std::optional<QByteArray> bytes = file->ReadAllBytes();
    if (!bytes) {
        GlobalModule::xERROR(QStringLiteral("TextInputStream = nil when opening a file to send.  No file was sent."));
        // The message was already filled as a file, so it is emptied again; otherwise it could be
        // sent without its content.
        Clear();
        return;
    }
    mFileContent = *bytes;
    // The flag is kept apart from the bytes because a file of zero length is valid content and
    // must not make File_FileString fall back to field 1.
    mHasFileContent = true;
}

void MessageClass::File_ApplyToFile(const FolderItemPtr &file)
{
    if (MessageType() != kMessageType_File) {
        GlobalModule::xERROR(QStringLiteral("Message to apply to file is not a file message"));
        return;
    }
    if (!file || !file->Exists())
        GlobalModule::xERROR(QStringLiteral("f = nil in MessageClass::File_ApplyToFile()"));
    // Mac creator and type codes are kept by no file system here.
}

QString MessageClass::FileInfo_MacCreator() const
{
    ExpectType(kMessageType_FileInfo, kOfferTypeReport);
    return Variants::VariantToString(Field(0));
}

QString MessageClass::FileInfo_MacType() const
{
    ExpectType(kMessageType_FileInfo, kOfferTypeReport);
    return Variants::VariantToString(Field(1));
}

QString MessageClass::FileInfo_Type() const
{
    ExpectType(kMessageType_FileInfo, kOfferTypeReport);
    return Variants::VariantToString(Field(2));
}

QString MessageClass::FileInfo_Name() const
{
    ExpectType(kMessageType_FileInfo, kOfferTypeReport);
    return Variants::VariantToString(Field(3));
}

QString MessageClass::FileInfo_Filename() const { return Variants::VariantToString(Field(3)); }
QString MessageClass::FileInfo_InternalFileType() const { return Variants::VariantToString(Field(4)); }
QString MessageClass::FileInfo_FullPath() const { return Variants::VariantToString(Field(5)); }
QString MessageClass::RequestFile_FileToGet() const { return Variants::VariantToString(Field(0)); }
QString MessageClass::RequestFile_FileType() const { return Variants::VariantToString(Field(1)); }

// When field 2 holds no list the caller gets a new empty one, so it need not test for null; what
// it adds to that list does not reach the message.
VariantListPtr MessageClass::RequestFile_ExtraInfo() const
{
    auto extra = Field(2).as<VariantListClass>();
    return extra ? extra : std::make_shared<VariantListClass>();
}

QString MessageClass::File_InternalType() const { return Variants::VariantToString(Field(0)); }

// After ReadFileMessage without decoding, field 1 holds only the short filler put there, so the
// real content is to be had here only once DecodeFileContent has succeeded.
QByteArray MessageClass::File_FileString() const
{
    if (mHasFileContent)
        return mFileContent;
    auto content = Field(1).as<Base64StringObj>();
    return content ? content->GetString() : QByteArray();
}

QString MessageClass::File_MacCreator() const { return Variants::VariantToString(Field(2)); }

QString MessageClass::File_MacType() const
{
    ExpectType(kMessageType_File, kOfferTypeReport);
    return Variants::VariantToString(Field(3));
}

QString MessageClass::File_FileType() const
{
    ExpectType(kMessageType_File, kOfferTypeReport);
    return Variants::VariantToString(Field(4));
}

QString MessageClass::File_Name() const
{
    ExpectType(kMessageType_File, kOfferTypeReport);
    return Variants::VariantToString(Field(5));
}

qint64 MessageClass::File_Length() const { return Field(6).toInt64(); }
QString MessageClass::File_AbsolutePath() const { return Variants::VariantToString(Field(7)); }

VariantListPtr MessageClass::File_ExtraInfo() const
{
    auto extra = Field(8).as<VariantListClass>();
    return extra ? extra : std::make_shared<VariantListClass>();
}

namespace {
// FileMessageStream looks for the Base64 form of this text and takes the first match, so it must
// be text that does not turn up earlier in the XML.
const QByteArray kContentMarker = QByteArrayLiteral("VL file content marker");
}

namespace {

// Base64 of bytes appended to out in pieces of whole 3-byte groups, so that
// no second copy of the whole encoding is ever held.
void appendBase64(QByteArray &out, const QByteArray &bytes)
{
    // The piece must stay a multiple of 3: 786432 bytes give exactly 1048576 characters without
    // padding. Any other size would put "=" in the middle of the text, where only the last piece
    // may have it.
    constexpr qsizetype kPiece = 3 * 256 * 1024;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece)
        out.append(QByteArray::fromRawData(bytes.constData() + at, qMin(kPiece, bytes.size() - at)).toBase64());
}

} // namespace

QByteArray MessageClass::FileMessageXml()
{
    const QByteArray tag;
    QByteArray stream = FileMessageStream(tag);
    // The digits of the length hold no colon, so the first one ends the prefix, and colons within
    // the XML are left alone.
    return stream.mid(stream.indexOf(':') + 1);
}

// The result is the decimal length, a colon, the XML and endTag. The length counts the UTF-8 bytes
// of the XML alone, not the end tag. Anything but a file message with a content field is written
// whole by CreateXML.
QByteArray MessageClass::FileMessageStream(const QByteArray &endTag)
{
    auto payload = Message().as<VariantListClass>();
    if (MessageType() != kMessageType_File || !payload || payload->Count() < 2) {
        const QByteArray xml = CreateXML().toUtf8();
        return QByteArray::number(xml.size()) + ':' + xml + endTag;
    }
    // Written with a marker as content, which the real Base64 text replaces.
    const Variant original = payload->ListData.at(1);
    // This changes the message's own payload, not a copy. The original must be back before
    // File_FileString is called below, since that reads field 1 when no raw content is held, and
    // would then return the marker.
    payload->ListData[1] = Variant(std::make_shared<Base64StringObj>(kContentMarker));
    const QByteArray xml = ToXMLString().toUtf8();
    payload->ListData[1] = original;
    const QByteArray marker = kContentMarker.toBase64();
    qsizetype at = xml.indexOf(marker);
    const QByteArray content = File_FileString();
    // Base64 makes 4 characters of each group of 3 bytes, begun or full: 10 bytes give 12 / 3 * 4
    // = 16. The length has to be known before encoding because it is written first. With 1000
    // bytes of XML and a 32-character marker, total is 1000 - 32 + 16 = 984.
    const qsizetype encoded = at < 0 ? 0 : (content.size() + 2) / 3 * 4;
    const qsizetype total = xml.size() - (at < 0 ? 0 : marker.size()) + encoded;
    QByteArray out;
    // The 24 leaves room for the digits of a 64-bit length, 19 at most, and the colon, so the
    // appends below need not move the buffer.
    out.reserve(total + 24 + endTag.size());
    out.append(QByteArray::number(total));
    out.append(':');
    if (at < 0) {
        out.append(xml);
    } else {
        out.append(xml.constData(), at);
        appendBase64(out, content);
        out.append(xml.constData() + at + marker.size(), xml.size() - at - marker.size());
    }
    out.append(endTag);
    XMLMessageSize = qint32(qMin<qsizetype>(total, std::numeric_limits<qint32>::max()));
    return out;
}

// The message is parsed from a copy whose content is cut down to four characters, so a big file
// does not pass through the XML reader. Only the place of the real text is noted. With decode
// false the caller can check the message first, as the file socket does, and the host can pass a
// file on without decoding it.
bool MessageClass::ReadFileMessage(const QByteArray &utf8Xml, bool decode)
{
    const QByteArray openTag = QByteArrayLiteral("<Base64String");
    const qsizetype open = utf8Xml.indexOf(openTag);
    const qsizetype openEnd = open < 0 ? -1 : utf8Xml.indexOf('>', open);
    const qsizetype close = openEnd < 0 ? -1 : utf8Xml.indexOf(QByteArrayLiteral("</Base64String>"), openEnd);
    // An absent or self-closed element has no text to cut out. The test of close comes first
    // because openEnd may be -1, which must not be used as an index.
    if (close < 0 || utf8Xml.at(openEnd - 1) == '/')
        return ReadMessage(utf8Xml, FileChannelTags());
    QByteArray shorter = utf8Xml.left(openEnd + 1);
    shorter.append("AA==");
    shorter.append(utf8Xml.constData() + close, utf8Xml.size() - close);
    if (!ReadMessage(shorter, FileChannelTags()))
        return false;
    // The search found some Base64String element, but the payload's second field is not one, so no
    // content place is noted.
    if (!Field(1).as<Base64StringObj>())
        return true; // the shape check refuses it
    // Both count in utf8Xml, not in the shortened text. With ">" at 113 and the closing tag at
    // 122, the content starts at 114 and is 122 - 113 - 1 = 8 long.
    mContentStart = openEnd + 1;
    mContentLength = close - openEnd - 1;
    return decode ? DecodeFileContent(utf8Xml) : true;
}

// Needs the same text that ReadFileMessage was given, since the noted place is an offset into it.
// False without a report means that no content is waiting or the text is too short for it.
bool MessageClass::DecodeFileContent(const QByteArray &utf8Xml)
{
    if (mContentStart < 0 || mContentStart + mContentLength > utf8Xml.size())
        return false;
    // Decoded in place in its own copy of the text.
    const QByteArrayView text = QByteArrayView(utf8Xml).sliced(mContentStart, mContentLength).trimmed();
    // Blanks around the content are trimmed, but one foreign character inside it fails the whole
    // file rather than being skipped, which would yield a damaged file.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), text.size()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        GlobalModule::xERROR(QStringLiteral("The content of a received file could not be read."));
        Clear();
        return false;
    }
    mFileContent = std::move(*decoded);
    mHasFileContent = true;
    // The noted place is used up: a second call returns false and leaves the decoded content as it
    // is.
    mContentStart = -1;
    return true;
}
