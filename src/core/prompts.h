#pragma once
// The program's message box: queues notices for the non-modal message
// console, newest first, and returns at once.
#include <QStringList>
#include <functional>

namespace Prompts {

void MsgBox_vl(const QString &text);
// The queued messages, newest first.
QStringList &ConsoleMessages();
// The console window installs this to be told that a message arrived.
void setConsoleHook(std::function<void()> show);

// The system beep goes through a hook so tests and headless runs stay silent.
void Beep();
void setBeepHook(std::function<void()> beep);

} // namespace Prompts
