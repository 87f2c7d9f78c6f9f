#pragma once
// Watches the message console's queue during one test: starts it empty and
// hands back what was queued, oldest first, with error reports told apart
// from plain notices.
#include "core/prompts.h"

#include <QStringList>

class ConsoleCheck
{
public:
    ConsoleCheck() { Prompts::ConsoleMessages().clear(); }
    ~ConsoleCheck() { Prompts::ConsoleMessages().clear(); }

    // Every queued text, oldest first.
    QStringList all() const
    {
        QStringList out;
        for (const QString &m : Prompts::ConsoleMessages())
            out.prepend(m);
        return out;
    }

    // The messages of error reports, without their "Error!" heading.
    QStringList errors() const
    {
        QStringList out;
        for (const QString &m : all())
            if (m.startsWith(errorHeading()))
                out.append(m.mid(errorHeading().size()));
        return out;
    }

    // Texts queued without the error heading.
    QStringList notices() const
    {
        QStringList out;
        for (const QString &m : all())
            if (!m.startsWith(errorHeading()))
                out.append(m);
        return out;
    }

    bool empty() const { return Prompts::ConsoleMessages().isEmpty(); }

private:
    static QString errorHeading() { return QStringLiteral("Error!\n\n"); }
};
