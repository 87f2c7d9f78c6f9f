/*
 * Supports the targets that feed network messages. A target sets up the shared session, may cut
 * its input into simulated reads, and hands over each message whose shape passed the check. That
 * message has its fields read, then is written, encoded, decoded and read again; a failure in that
 * round trip aborts the process, so that the fuzzer reports the input.
 */
#include "netfuzzsupport.h"

#include "fuzzsupport.h"

#include "core/xmlpreferences.h"
#include "net/communications.h"
#include "net/latin1.h"

#include <cstdio>
#include <cstdlib>

using namespace NetMessageTypes;

namespace NetFuzz {

Communications::Session &OwnSession()
{
    // Built on the first call and then shared by later inputs, so state left in it carries over
    // unless a target resets it. The scope is static too, so it lasts beyond this lambda, and
    // being constructed after the session it is destroyed before it.
    static Communications::Session *session = [] {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        static Communications::Session own;
        static Communications::SessionScope scope(&own);
        own.CreateOwnParticipant(QStringLiteral("Host"), QStringLiteral("Host"));
        return &own;
    }();
    return *session;
}

namespace {

// The results are dropped on purpose: the calls only make each getter parse its field. Only
// getters belonging to the message's own type are called.
void readFields(const MessageClass &m)
{
    m.Sender();
    m.RecipientsAsString();
    m.SenderAsArray();
    if (const ParticipantPtr person = m.ParticipantPayload())
        person->GetName(false);
    switch (m.MessageType()) {
    case kMessageType_SendText:
        m.SendText_Text();
        m.SendText_ShowAllPrivateRecipients();
        break;
    case kMessageType_DiceRoll:
        m.DiceRoll_StyledText();
        m.DiceRoll_ButtonTitle();
        m.DiceRoll_Result();
        m.DiceRoll_Sounds();
        m.DiceRoll_IsASound();
        break;
    case kMessageType_RefreshParticipantsList:
        m.MessageArray();
        break;
    case kMessageType_RequestFile:
        m.RequestFile_FileToGet();
        m.RequestFile_FileType();
        m.RequestFile_ExtraInfo();
        break;
    case kMessageType_File:
        m.File_InternalType();
        m.File_FileString();
        m.File_MacCreator();
        m.File_MacType();
        m.File_FileType();
        m.File_Name();
        m.File_Length();
        m.File_AbsolutePath();
        m.File_ExtraInfo();
        break;
    case kMessageType_FileInfo:
        m.FileInfo_MacCreator();
        m.FileInfo_MacType();
        m.FileInfo_Type();
        m.FileInfo_Name();
        m.FileInfo_InternalFileType();
        m.FileInfo_FullPath();
        break;
    case kMessageType_Ping:
        m.Ping_ShouldReply();
        break;
    case kMessageType_ForceRoll:
        m.ForceRoll_RollStr();
        m.ForceRoll_ReturnPublic();
        break;
    case kMessageType_ForceRollReturned:
        m.ForceRollReturned_StyledText();
        m.ForceRollReturned_Result();
        m.ForceRollReturned_Sounds();
        m.ForceRollReturned_AllSounds();
        m.ForceRollReturned_Forcer();
        m.ForceRollReturned_ShowPublic();
        break;
    case kMessageType_GMStatusChange:
        m.GMStatusChange_EffectedParticipant();
        m.GMStatusChange_NewStatus();
        break;
    case kMessageType_RemoteErrorMessage:
        m.RemoteErrorMessage_Message();
        break;
    case kMessageType_SystemMessage:
        m.SystemMessage_Text();
        break;
    default:
        break;
    }
}

[[noreturn]] void finding(const char *what, const QString &xml)
{
    std::fprintf(stderr, "%s:\n%s\n", what, qPrintable(xml.left(2000)));
    std::abort();
}

} // namespace

void UseAndPassOn(MessageClass &message)
{
    readFields(message);
    if (message.MessageType() == kMessageType_File)
        return; // a host passes a file on as the bytes it came as
    const QString written = message.CreateXML();
    MessageClass again;
    // Going through Latin-1 bytes and back repeats what the text undergoes on a connection. The
    // chat channel's tags are used whichever road the message first came by.
    if (!again.ReadMessage(NetLatin1::Decode(NetLatin1::Encode(written)), MessageClass::ChatChannelTags()))
        finding("A message passed on could not be read", written);
    if (again.MessageType() != message.MessageType() || !again.HasValidShape())
        finding("A message passed on lost its type or shape", written);
}

std::vector<QByteArrayView> Pieces(const uint8_t *data, size_t size)
{
    std::vector<QByteArrayView> pieces;
    if (size == 0)
        return pieces;
    size = std::min(size, Fuzz::kMaxInput);
    // The first byte picks the read size and is not part of the content. Values from 192 give one
    // piece with everything; lower ones give steps of 1 to 64. With 8 bytes and a first byte of 2,
    // the step is 3 and the pieces hold 3, 3 and 1 bytes.
    const size_t step = data[0] >= 192 ? size : 1 + data[0] % 64;
    // The pieces are views into data, so they are valid only as long as the input buffer. A lone
    // first byte yields no pieces.
    for (size_t at = 1; at < size; at += step)
        pieces.emplace_back(reinterpret_cast<const char *>(data) + at, qsizetype(std::min(step, size - at)));
    return pieces;
}

} // namespace NetFuzz
