#pragma once
// Chat packets and file pings travel in ISO Latin-1, which older copies of
// the program read. A character outside it goes as an XML numeric character
// reference, which the receiving parser turns back into the character.
#include <QByteArray>
#include <QString>

namespace NetLatin1 {

QByteArray Encode(const QString &xml);
// The same for a ping on the file port, which may hold neither ":" nor the
// end tag: in its text (a name such as "Dr: Who") ":" and "*" go as
// character references too, which read back as the same characters.
QByteArray EncodeFilePing(const QString &xml);
QString Decode(const QByteArray &bytes);

} // namespace NetLatin1
