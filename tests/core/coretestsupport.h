#pragma once
// Shared set-up for the core tests: an empty message queue, a counted beep,
// and the error log in the temporary application folder.
#include "core/prompts.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace CoreTest {

inline QString errorLogPath()
{
    return QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt"));
}

inline QString readErrorLog()
{
    QFile file(errorLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Starts each test with no queued message, no log and a beep counter.
class QueueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prompts::ConsoleMessages().clear();
        Prompts::setConsoleHook({});
        Prompts::setBeepHook([this] { ++beeps; });
        QFile::remove(errorLogPath());
    }
    void TearDown() override
    {
        Prompts::setBeepHook({});
        Prompts::setConsoleHook({});
        Prompts::ConsoleMessages().clear();
    }

    const QStringList &queue() const { return Prompts::ConsoleMessages(); }

    int beeps = 0;
};

} // namespace CoreTest
