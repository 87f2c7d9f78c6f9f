// One packet's text from a peer, on each road a message comes by (the chat
// channel, the file channel, the relay): read with that road's class tags,
// its shape checked and, when it passes, used and passed on.
#include "fuzzsupport.h"
#include "netfuzzsupport.h"

#include "net/latin1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NetFuzz::OwnSession();
    Fuzz::ClearConsole();
    if (size == 0)
        return 0;
    const QStringList tags[] = {MessageClass::ChatChannelTags(), MessageClass::FileChannelTags(),
                                MessageClass::RelayTags()};
    const QString text = NetLatin1::Decode(QByteArray(reinterpret_cast<const char *>(data) + 1,
                                                      qsizetype(std::min(size, Fuzz::kMaxInput) - 1)));
    MessageClass message;
    if (message.ReadMessage(text, tags[data[0] % 3]) && message.HasValidShape())
        NetFuzz::UseAndPassOn(message);
    return 0;
}
