#pragma once
// Who a file message is for, read from the start of its XML while the rest
// is still on its way: when the sending copy writes the recipient list
// before the content, the host tells a file for its own user from one it
// only passes on before the file has come whole.
#include <QByteArrayView>
#include <QStringList>
#include <optional>

namespace FileHead {

// How far into a file message its recipient list is looked for. A copy
// that writes the list before the content names it within this; this
// program writes it after the content.
constexpr qsizetype kLongestHead = 64 * 1024;

// The names of the message's recipient list once the list has come whole
// (participant records by their names); none while it has not.
std::optional<QStringList> Recipients(QByteArrayView head);

} // namespace FileHead
