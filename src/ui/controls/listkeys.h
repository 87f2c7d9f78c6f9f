#pragma once
// The one-character key texts that the lists hand their owners: the typed
// text, with the keys that type nothing given the old framework's codes
// (Return 13, Tab 9, Backspace 8, Delete 127, Escape 27, arrows 28 left,
// 29 right, 30 up, 31 down), so that owners compare keys without Qt's key
// enumeration.
#include <QString>

class QKeyEvent;

namespace ListKeys {

QString KeyText(const QKeyEvent *event);

inline bool Is(const QString &key, int code) { return key.size() == 1 && key.at(0).unicode() == code; }

constexpr int kReturn = 13;
constexpr int kTab = 9;
constexpr int kBackspace = 8;
constexpr int kDelete = 127;
constexpr int kEscape = 27;
constexpr int kLeft = 28;
constexpr int kRight = 29;
constexpr int kUp = 30;
constexpr int kDown = 31;

} // namespace ListKeys
