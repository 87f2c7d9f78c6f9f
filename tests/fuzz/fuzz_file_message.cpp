// The bytes of a file connection, as they arrive in reads: cut into file
// messages and pings, each file message read (its content left in the text,
// as a host reads it), its shape checked, its content decoded and, when it
// passes, used.
#include "fuzzsupport.h"
#include "netfuzzsupport.h"

#include "net/communications.h"
#include "net/filestream.h"

#include <QBuffer>

using namespace NetMessageTypes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NetFuzz::OwnSession();
    Fuzz::ClearConsole();
    FileStream::Reader reader(Communications::kMaxFileMessage);
    for (const QByteArrayView piece : NetFuzz::Pieces(data, size)) {
        QByteArray bytes = piece.toByteArray();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        if (!reader.ReadFrom(device))
            reader.items.clear();
        while (!reader.items.empty()) {
            FileStream::Reader::Item item = std::move(reader.items.front());
            reader.items.pop_front();
            if (item.isPing)
                continue;
            MessageClass message;
            if (!message.ReadFileMessage(item.xml, false) || message.MessageType() != kMessageType_File
                || !message.HasValidShape())
                continue;
            if (message.DecodeFileContent(std::move(item.xml)))
                NetFuzz::UseAndPassOn(message);
        }
    }
    return 0;
}
