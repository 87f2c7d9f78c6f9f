#pragma once
// What the fuzz targets of the network's readers share: the session a
// message arrives in, the use the program makes of a message that passed its
// shape check, and the input cut as a socket's reads would cut it.
#include "net/messageclass.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Communications {
class Session;
}

namespace NetFuzz {

// A session with its own participant, current for the life of the process.
Communications::Session &OwnSession();

// Reads what the program reads from a message of its type, then passes it on
// as a host does (written again, in Latin-1) and reads it as a joiner would:
// a message this copy accepted must reach the others whole. A message that
// does not come back with its type and shape aborts, as a finding.
void UseAndPassOn(MessageClass &message);

// The input after its first byte, in pieces whose sizes that byte sets
// (1 to 64 bytes, or all at once), as the reads of a socket arrive.
std::vector<QByteArrayView> Pieces(const uint8_t *data, size_t size);

} // namespace NetFuzz
