#pragma once
// The fixture of the splitter tests that start from one plain split window.
#include "ui/splitter/fakecontrols.h"

#include "core/prompts.h"

#include <gtest/gtest.h>

// A 600 x 400 window split by a vertical bar at 300: a list from 9 to 300
// and a field from 309 to 600, so the derived limits are 0 and 600; the
// console starts empty.
class SplitWindowTest : public ::testing::Test
{
protected:
    void splitWindow(const QString &barName)
    {
        Prompts::ConsoleMessages().clear();
        list = window.add(QStringLiteral("List"), SplitterControlKind::ListBox, QRect(9, 0, 291, 400));
        edit = window.add(QStringLiteral("Edit"), SplitterControlKind::EditField, QRect(309, 0, 291, 400));
        bar = window.addBar(barName, QRect(300, 0, 9, 400));
    }

    FakeWindow window{600, 400};
    std::shared_ptr<FakeControl> list, edit;
    std::shared_ptr<FakeBar> bar;
};
