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
    if (!Text::Equals(internalType, QStringLiteral("PlainFile")) && !Text::Equals(internalType, QStringLiteral("SoundFile"))
        && !Text::Equals(internalType, QStringLiteral("ImageFile")))
        GlobalModule::xERROR(QStringLiteral("Invalid filetype sent to MessageClass::CreateAs_File()"));
    payload->Append(internalType);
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
        Clear();
        return;
    }
    content->SetString(*bytes);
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

VariantListPtr MessageClass::RequestFile_ExtraInfo() const
{
    auto extra = Field(2).as<VariantListClass>();
    return extra ? extra : std::make_shared<VariantListClass>();
}

QString MessageClass::File_InternalType() const { return Variants::VariantToString(Field(0)); }

QByteArray MessageClass::File_FileString() const
{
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
