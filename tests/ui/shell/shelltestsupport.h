#pragma once
// Shared helpers of the shell's tests: the console queue oldest first, the
// error messages without their heading, and a keyboard the test holds.
#include "core/prompts.h"
#include "support/qtprinters.h"
#include "support/testconsole.h"
#include "ui/shell/modifierkeys.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace ShellTest {

inline QStringList console() { return TestConsole::All(); }

inline QStringList errors() { return TestConsole::Errors(); }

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
