// The shape check of messages that come from peers: each type's payload
// must be what its builder writes, so no reader meets a value of another kind.
#include "net/messageclass.h"

#include "model/base64stringobj.h"

using namespace NetMessageTypes;

namespace {

enum class Kind { Text, Flag, Number, Styled, List, Person, Bytes };

// The object kinds rest on as<T>(), whose result tests false when the value holds something else.
// Styled also takes a plain string, so a text can arrive in either form.
bool isKind(const Variant &value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.isString();
    case Kind::Flag:
        // Asks for the boolean type itself, so a number such as 1 does not pass for a flag.
        return value.type() == Variant::TypeBoolean;
    case Kind::Number:
        return value.isNumeric();
    case Kind::Styled: {
        // A styled text without runs is written as nothing: passed on, the
        // payload would lose its place.
        const auto styled = value.as<StyledText>();
        return (styled && styled->StyleRunCount() > 0) || value.isString();
    }
    case Kind::List:
        return bool(value.as<VariantListClass>());
    case Kind::Person:
        return bool(value.as<ParticipantClass>());
    case Kind::Bytes:
        return bool(value.as<Base64StringObj>());
    }
    return false;
}

// Matches a payload against a fixed row of kinds, position by position. With {Styled, Flag}, a
// one-item list fails on its length and a text followed by a number fails at the second item.
bool listShape(const Variant &payload, std::initializer_list<Kind> kinds)
{
    const auto list = payload.as<VariantListClass>();
    // The counts must agree before the loop starts, as the loop runs over kinds and would
    // otherwise read past the end of a shorter list.
    if (!list || list->Count() != int(kinds.size()))
        return false;
    int i = 0;
    for (Kind kind : kinds)
        if (!isKind(list->ListData.at(i++), kind))
            return false;
    return true;
}

// For lists of free length whose items are all of one kind. An empty list passes, since no item
// fails; a payload that is no list does not.
bool allOf(const Variant &payload, Kind kind)
{
    const auto list = payload.as<VariantListClass>();
    if (!list)
        return false;
    for (const Variant &item : list->ListData)
        if (!isKind(item, kind))
            return false;
    return true;
}

} // namespace

// Checks the envelope first (type, sender, recipients), then the payload by type. The order
// matters: the cases below use recipients without testing it again.
bool MessageClass::HasValidShape() const
{
    if (!properties->value(QStringLiteral("Type")).isNumeric())
        return false;
    // A message may come without a sender, but a sender that is present must be text.
    const Variant sender = properties->value(QStringLiteral("Sender"));
    if (!sender.isString() && !sender.isNil())
        return false;
    const auto recipients = properties->value(QStringLiteral("Recipients")).as<VariantListClass>();
    if (!recipients)
        return false;
    // A recipient is either a name or a whole participant record; an empty list passes.
    for (const Variant &to : recipients->ListData)
        if (!to.isString() && !to.as<ParticipantClass>())
            return false;
    const Variant payload = Message();
    using K = Kind;
    switch (MessageType()) {
    case kMessageType_SendText:
        return listShape(payload, {K::Styled, K::Flag});
    case kMessageType_DiceRoll:
        // K::List only says that the fourth item is a list, so allOf looks inside it. Field counts
        // from zero, and listShape has by then confirmed that there is a Field(3).
        return listShape(payload, {K::Styled, K::Text, K::Number, K::List, K::Flag}) && allOf(Field(3), K::Text);
    case kMessageType_UpdateParticipant:
    case kMessageType_VerifyParticipantInfo:
        return isKind(payload, K::Person);
    case kMessageType_RefreshParticipantsList:
        return allOf(payload, K::Person);
    case kMessageType_Disconnect:
        return payload.isNil() || isKind(payload, K::Person);
    case kMessageType_ParticipantVerified:
        // The verdict is a number, and the one recipient must be a participant record, not a name.
        // The count is tested before first(), which must not be called on an empty list.
        return payload.isNumeric() && recipients->Count() == 1 && recipients->ListData.first().as<ParticipantClass>();
    case kMessageType_RequestFile:
        return listShape(payload, {K::Text, K::Text, K::List});
    case kMessageType_File:
        return listShape(payload, {K::Text, K::Bytes, K::Text, K::Text, K::Text, K::Text, K::Number, K::Text, K::List});
    case kMessageType_FileInfo:
        return listShape(payload, {K::Text, K::Text, K::Text, K::Text, K::Text, K::Text});
    case kMessageType_Ping:
        return listShape(payload, {K::Flag});
    case kMessageType_ForceRoll:
        return listShape(payload, {K::Text, K::Flag});
    case kMessageType_ForceRollReturned:
        return listShape(payload, {K::Styled, K::Number, K::List, K::Flag, K::Text, K::Flag})
               && allOf(Field(2), K::Text);
    case kMessageType_GMStatusChange:
        return listShape(payload, {K::Person, K::Text});
    case kMessageType_RemoteErrorMessage:
    case kMessageType_SystemMessage:
        return listShape(payload, {K::Text});
    default:
        return false; // internal types, unknown codes and unread texts
    }
}
