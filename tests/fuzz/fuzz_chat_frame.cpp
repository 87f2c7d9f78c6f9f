// The bytes of a chat connection, as they arrive in reads: cut into frames,
// each frame's packets split and read as messages, each message's shape
// checked and, when it passes, used and passed on.
#include "fuzzsupport.h"
#include "netfuzzsupport.h"

#include "net/chatframes.h"
#include "net/communications.h"
#include "net/latin1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NetFuzz::OwnSession();
    Fuzz::ClearConsole();
    ChatFrames::FrameReader reader(Communications::kMaxChatFrame);
    for (const QByteArrayView piece : NetFuzz::Pieces(data, size)) {
        if (!reader.Feed(piece.toByteArray()))
            break;
        while (!reader.frames.empty()) {
            const QByteArray payload = std::move(reader.frames.front());
            reader.frames.pop_front();
            const ChatFrames::PacketSplit split = ChatFrames::SplitPackets(NetLatin1::Decode(payload));
            for (const QString &xml : split.xmlTexts) {
                MessageClass message;
                if (message.ReadMessage(xml, MessageClass::ChatChannelTags()) && message.HasValidShape())
                    NetFuzz::UseAndPassOn(message);
            }
        }
    }
    return 0;
}
