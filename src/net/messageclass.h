#pragma once
// The network message: a keyed record of a type code ("Type"), the building
// participant's name ("Sender"), the addressees ("Recipients": names or
// participant records, empty for everyone) and a payload ("Message"). Each
// type has its builder (CreateAs_...) and named payload accessors; the XML
// text is built once and cached. Messages read from peers are checked: only
// the class tags a channel may carry are built, and each type's payload
// must have its builder's shape.
#include "model/basexmlobj.h"
#include "model/xmldocuments.h"
#include "model/variantlistclass.h"
#include "net/messagetypes.h"
#include "net/participantclass.h"
#include "platform/styledtext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class FolderItem;
class RollClass;
class MessageClass;
using MessageClassPtr = std::shared_ptr<MessageClass>;
using FolderItemPtr = std::shared_ptr<FolderItem>;
using RollPtr = std::shared_ptr<RollClass>;

class MessageClass : public BaseXMLObj
{
public:
    MessageClass();
    // Reads the text as a chat-channel message; a text that cannot be read
    // leaves a cleared message (type -1).
    explicit MessageClass(const QString &xml);

    QString className() const override { return QStringLiteral("MessageClass"); }

    // The class tags a message may hold on each road it comes by.
    static QStringList ChatChannelTags();
    static QStringList FileChannelTags();
    static QStringList RelayTags();

    void Clear();
    // The XML text of the whole message (cached until the next Clear).
    QString CreateXML();
    // The same, unless the text would pass maxBytes: then nullopt, found
    // before the text is written whenever the payload plainly is too big.
    std::optional<QString> CreateXMLWithin(qsizetype maxBytes);
    // Replaces the keys with those of the "Message" object in the text,
    // building only the accepted class tags. False when the text is no XML
    // (reported, at most 200 characters quoted).
    bool ReadMessage(const QString &xml, const QStringList &acceptedTags = ChatChannelTags());
    // The same for UTF-8 bytes (a file message, read without a text copy).
    bool ReadMessage(const QByteArray &utf8Xml, const QStringList &acceptedTags);
    // A file message's XML with its content spliced in as Base64 text, and
    // the reading of one the same way: megabytes of content never pass
    // through the generic XML writer and reader. Other types as CreateXML
    // and ReadMessage give them.
    QByteArray FileMessageXml();
    // The whole stream form of a file message (length, ":", XML, end tag),
    // written into one buffer with its content encoded piece by piece.
    QByteArray FileMessageStream(const QByteArray &endTag);
    // The same in parts, for writing it piece by piece: what precedes the
    // content's Base64 text, the content itself (not encoded) and what
    // follows. False for a message that is no file message.
    bool FileMessageParts(bool withLength, const QByteArray &endTag, QByteArray &before, QByteArray &content,
                          QByteArray &after);
    // With decode False the content is left in the text until
    // DecodeFileContent (the host passes on files it is not meant to keep).
    bool ReadFileMessage(const QByteArray &utf8Xml, bool decode = true);
    // Decodes in place: the text given (moved in) becomes the content.
    bool DecodeFileContent(QByteArray utf8Xml);
    // Whether type, sender, recipients and payload have the shapes this
    // program's builders give them; internal types never pass.
    bool HasValidShape() const;

    QString Sender() const;
    VariantListPtr Recipients() const;
    QString RecipientsAsString() const;
    VariantListPtr SenderAsArray() const;
    qint32 MessageType() const;
    Variant Message() const;
    VariantListPtr MessageArray() const;

    bool soundPlayed = false;
    // The bytes a file message arrived as, so that the host passes them on
    // without writing the message again; empty otherwise.
    QByteArray rawXml;
    qint32 XMLMessageSize = 0;

    // --- Chat and session messages ----------------------------------------
    void CreateAs_SendText(const StyledTextPtr &text, const VariantListPtr &recipients, bool showAllPrivateRecipients);
    bool CreateAs_DiceRoll(const RollPtr &roll, const QString &buttonTitle, double result, const QString &sendMode);
    void CreateAs_UpdateParticipantMessage();
    void CreateAs_RefreshParticipantsList(const VariantListPtr &list);
    void CreateAs_Disconnect(const ParticipantPtr &participant);
    void CreateAs_InternalTextMessage(const QString &text, Color colour, qint32 alignment);
    // A date stamp meant for one window of this copy, named by an identity
    // the message only carries (it never leaves this copy).
    void CreateAs_ShowDateTime(quintptr window);
    void CreateAs_VerifyParticipantInfo();
    void CreateAs_ParticipantVerified(const ParticipantPtr &participant, qint32 code);
    void CreateAs_Ping(const QString &name, bool shouldReply);
    void CreateAs_GMStatusChange(const ParticipantPtr &participant, const QString &newStatus);
    void CreateAs_RemoteErrorMessage(const VariantListPtr &recipients, const QString &text);
    void CreateAs_SystemMessage(const VariantListPtr &recipients, const QString &text);

    StyledTextPtr SendText_Text() const;
    bool SendText_ShowAllPrivateRecipients() const;
    StyledTextPtr DiceRoll_StyledText() const;
    QString DiceRoll_ButtonTitle() const;
    double DiceRoll_Result() const;
    VariantListPtr DiceRoll_Sounds() const;
    bool DiceRoll_IsASound() const;
    bool Ping_ShouldReply() const;
    ParticipantPtr GMStatusChange_EffectedParticipant() const;
    QString GMStatusChange_NewStatus() const;
    QString RemoteErrorMessage_Message() const;
    QString SystemMessage_Text() const;
    // The window a date stamp is meant for; 0 for any other message.
    quintptr ShowDateTime_Window() const;
    // The participant record of types 2, 4, 7's recipient and 8; nil otherwise.
    ParticipantPtr ParticipantPayload() const;

    // --- File messages ------------------------------------------------------
    void CreateAs_FileInfo(const FolderItemPtr &file, const VariantListPtr &recipients, const QString &internalType);
    void CreateAs_RequestFile(const QString &participantName, const QString &fileToGet, const QString &internalType,
                              const VariantListPtr &extraInfo);
    void CreateAs_File(const FolderItemPtr &file, const VariantListPtr &recipients, const QString &internalType,
                       const VariantListPtr &extraInfo);
    void File_ApplyToFile(const FolderItemPtr &file);

    QString FileInfo_MacCreator() const;
    QString FileInfo_MacType() const;
    QString FileInfo_Type() const;
    QString FileInfo_Name() const;
    QString FileInfo_Filename() const;
    QString FileInfo_InternalFileType() const;
    QString FileInfo_FullPath() const;
    QString RequestFile_FileToGet() const;
    QString RequestFile_FileType() const;
    VariantListPtr RequestFile_ExtraInfo() const;
    QString File_InternalType() const;
    QByteArray File_FileString() const;
    QString File_MacCreator() const;
    QString File_MacType() const;
    QString File_FileType() const;
    QString File_Name() const;
    qint64 File_Length() const;
    QString File_AbsolutePath() const;
    VariantListPtr File_ExtraInfo() const;

    // --- Forced rolls ------------------------------------------------------
    void CreateAs_ForceRoll(const QString &rollStr, const VariantListPtr &recipients, bool returnPublic);
    QString ForceRoll_RollStr() const;
    bool ForceRoll_ReturnPublic() const;
    void CreateAs_ForceRollReturned(const RollPtr &roll, const VariantListPtr &recipients, const QString &forcer,
                                    bool showPublic);
    StyledTextPtr ForceRollReturned_StyledText() const;
    double ForceRollReturned_Result() const;
    VariantListPtr ForceRollReturned_Sounds() const;
    bool ForceRollReturned_AllSounds() const;
    QString ForceRollReturned_Forcer() const;
    bool ForceRollReturned_ShowPublic() const;

protected:
    // Stores payload, recipients, the own participant's name and the type.
    void Fill(const Variant &payload, const VariantListPtr &recipients, qint32 type);
    // Field index of the payload list, nil when missing.
    Variant Field(int index) const;
    // Reports a reader used on another type than expected.
    void ExpectType(qint32 type, const QString &report) const;

private:
    QByteArray writeFileMessage(bool withLength, const QByteArray &endTag);
    // A file message's content, kept beside the message rather than in its
    // Base64 object (whose own encoding is slow for megabytes).
    QByteArray mFileContent;
    bool mHasFileContent = false;
    qsizetype mContentStart = -1; // where the content's Base64 text lies in the text read
    qsizetype mContentLength = 0;
    bool readDocument(bool parsed, const QString &quoted, const XMLmodule::XmlParseError &error,
                      const QDomDocument &doc, const QStringList &acceptedTags);
    QString xmlstrBuff;
};
