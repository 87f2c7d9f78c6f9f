#pragma once
// Watches the message console's queue during one test: starts it empty and
// hands back what was queued, oldest first, with error reports told apart
// from plain notices.
#include "support/testconsole.h"

#include <QStringList>

class ConsoleCheck
{
public:
    ConsoleCheck() { TestConsole::Clear(); }
    ~ConsoleCheck() { TestConsole::Clear(); }

    // Every queued text, oldest first.
    QStringList all() const { return TestConsole::All(); }
    // The messages of error reports, without their "Error!" heading.
    QStringList errors() const { return TestConsole::Errors(); }
    // Texts queued without the error heading.
    QStringList notices() const { return TestConsole::Notices(); }

    bool empty() const { return Prompts::ConsoleMessages().isEmpty(); }
};
