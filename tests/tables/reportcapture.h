#pragma once
// A fixture that starts every test with an empty message console and lists
// the errors reported since, oldest first, without the "Error!" heading.
#include "core/prompts.h"
#include "support/qtprinters.h"

#include <QStringList>
#include <gtest/gtest.h>

class ReportCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prompts::setBeepHook([] {});
        Prompts::ConsoleMessages().clear();
    }

    static QStringList reports()
    {
        QStringList out;
        const QString heading = QStringLiteral("Error!\n\n");
        for (auto it = Prompts::ConsoleMessages().crbegin(); it != Prompts::ConsoleMessages().crend(); ++it)
            out.append(it->startsWith(heading) ? it->mid(heading.size()) : *it);
        return out;
    }
    static void clearReports() { Prompts::ConsoleMessages().clear(); }
};
