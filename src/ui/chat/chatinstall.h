#pragma once
// Fills what the network session asks of the chat windows: the chat window
// and its recipients, the connection dialog, the transfer windows of the
// file sockets, incoming sounds and the prompt for a missing variable.
namespace Communications {
class Session;
}

namespace ChatInstall {

void InstallSessionWindows(Communications::Session &session);

} // namespace ChatInstall
