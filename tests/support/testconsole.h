#pragma once
// What tests read back from the message console's queue: every text oldest
// first, the error reports without their "Error!" heading, and the rest.
#include "core/prompts.h"

#include <QStringList>

namespace TestConsole {

inline QString ErrorHeading() { return QStringLiteral("Error!\n\n"); }

// Every queued text, oldest first.
inline QStringList All()
{
    QStringList out;
    for (const QString &message : Prompts::ConsoleMessages())
        out.prepend(message);
    return out;
}

// The messages of error reports, without their heading.
inline QStringList Errors()
{
    QStringList out;
    for (const QString &message : All())
        if (message.startsWith(ErrorHeading()))
            out.append(message.mid(ErrorHeading().size()));
    return out;
}

// Texts queued without the error heading.
inline QStringList Notices()
{
    QStringList out;
    for (const QString &message : All())
        if (!message.startsWith(ErrorHeading()))
            out.append(message);
    return out;
}

inline void Clear() { Prompts::ConsoleMessages().clear(); }

} // namespace TestConsole
