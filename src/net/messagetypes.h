/*
 * Gives each kind of network message a fixed number, by which HasValidShape picks the payload it
 * demands. Copies of the program must agree on these numbers, so a changed or reused one would be
 * read as another kind of message.
 */
#pragma once
// The type codes of network messages, as every copy of the program reads them.
#include <QtGlobal>

namespace NetMessageTypes {
constexpr qint32 kMessageType_None = -1;
constexpr qint32 kMessageType_SendText = 0;
constexpr qint32 kMessageType_DiceRoll = 1;
constexpr qint32 kMessageType_UpdateParticipant = 2;
constexpr qint32 kMessageType_RefreshParticipantsList = 3;
constexpr qint32 kMessageType_Disconnect = 4;
constexpr qint32 kMessageType_InternalTextMessage = 5;
constexpr qint32 kMessageType_ShowDateTime = 6;
constexpr qint32 kMessageType_ParticipantVerified = 7;
constexpr qint32 kMessageType_VerifyParticipantInfo = 8;
constexpr qint32 kMessageType_RequestFile = 9;
constexpr qint32 kMessageType_File = 10;
constexpr qint32 kMessageType_FileInfo = 11;
// The codes 12 to 14 have no name here, and HasValidShape refuses them.
constexpr qint32 kMessageType_Ping = 15;
constexpr qint32 kMessageType_ForceRoll = 16;
constexpr qint32 kMessageType_ForceRollReturned = 17;
constexpr qint32 kMessageType_GMStatusChange = 18;
constexpr qint32 kMessageType_RemoteErrorMessage = 19;
constexpr qint32 kMessageType_SystemMessage = 20;
} // namespace NetMessageTypes
