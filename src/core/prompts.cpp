/*
 * Keeps the queue of messages for the user, with the newest at index 0, and the hooks for the
 * console and the beep. A message is queued before the console hook runs, and without a hook it
 * simply waits.
 */
#include "core/prompts.h"

#include <algorithm>

namespace Prompts {

namespace {
std::function<void()> &consoleHook() { static std::function<void()> f; return f; }
std::function<void()> &beepHook() { static std::function<void()> f; return f; }
} // namespace

QStringList &ConsoleMessages()
{
    static QStringList messages;
    return messages;
}

void MsgBox_vl(const QString &text)
{
    ConsoleMessages().prepend(text);
    if (consoleHook())
        consoleHook()();
}

void MsgBoxBehind_vl(const QString &text, qsizetype newer)
{
    QStringList &queue = ConsoleMessages();
    // The clamp keeps the index valid: with 3 queued, newer 2 inserts at 2, while 5 appends at 3.
    queue.insert(std::clamp<qsizetype>(newer, 0, queue.size()), text);
    if (consoleHook())
        consoleHook()();
}

void MsgBoxOnce_vl(const QString &text)
{
    if (!ConsoleMessages().contains(text))
        MsgBox_vl(text);
}

void setConsoleHook(std::function<void()> show) { consoleHook() = std::move(show); }

void Beep()
{
    if (beepHook())
        beepHook()();
}

void setBeepHook(std::function<void()> beep) { beepHook() = std::move(beep); }

} // namespace Prompts
