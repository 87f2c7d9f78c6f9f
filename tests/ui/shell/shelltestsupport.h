#pragma once
// Shared helpers of the shell's tests: the console queue oldest first, the
// error messages without their heading, and a keyboard the test holds.
#include "core/prompts.h"
#include "ui/shell/modifierkeys.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "{\"" << list.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}

namespace ShellTest {

inline QStringList console()
{
    QStringList out;
    for (const QString &m : Prompts::ConsoleMessages())
        out.prepend(m);
    return out;
}

inline QStringList errors()
{
    QStringList out;
    const QString heading = QStringLiteral("Error!\n\n");
    for (const QString &m : console())
        if (m.startsWith(heading))
            out.append(m.mid(heading.size()));
    return out;
}

// The modifier keys as the test sets them, for as long as it lives.
class HeldKeys
{
public:
    HeldKeys()
    {
        ModifierKeys::SetSource([this] { return keys; });
    }
    ~HeldKeys() { ModifierKeys::SetSource({}); }
    Qt::KeyboardModifiers keys = Qt::NoModifier;
};

// A silent console and beep around each test.
class QuietTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prompts::ConsoleMessages().clear();
        Prompts::setBeepHook([this] { ++beeps; });
    }
    void TearDown() override
    {
        Prompts::setBeepHook({});
        Prompts::ConsoleMessages().clear();
    }
    int beeps = 0;
};

} // namespace ShellTest
