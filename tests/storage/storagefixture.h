#pragma once
// A private application folder per test, holding a data folder with both data
// sets, a console that starts empty, and a prompt back end that records every
// alert and answers from a script.
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "storage/datafolders.h"
#include "support/qtprinters.h"
#include "support/tempdatafolder.h"
#include "support/testconsole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// Records alerts and answers them in turn by pressing the button of the
// scripted caption; Dismissed once the script runs out.
class RecordingPromptBackend : public PromptBackend
{
public:
    std::deque<QString> presses;
    QList<Alert> alerts;

    Button showAlert(const Alert &alert) override
    {
        alerts.append(alert);
        if (presses.empty())
            return Button::Dismissed;
        const QString caption = presses.front();
        presses.pop_front();
        if (caption == alert.actionCaption)
            return Button::Action;
        if (alert.cancelShown && caption == alert.cancelCaption)
            return Button::Cancel;
        if (alert.alternateShown && caption == alert.alternateCaption)
            return Button::Alternate;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return Button::Dismissed;
    }
    TextAnswer showTextPrompt(const TextPrompt &prompt) override { return {prompt.defaultText, QStringLiteral("Cancel")}; }
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &) override { return nullptr; }
};

class StorageTest : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        mPrompts = std::make_shared<RecordingPromptBackend>();
        Prompts::setBackend(mPrompts);
        FileNames_PathsModule::setQuitRequestHook([this](int code) { quitRequests.append(code); });
        TestConsole::Clear();
    }

    void TearDown() override
    {
        TestConsole::Clear();
        Prompts::setBackend(nullptr);
        FileNames_PathsModule::setQuitRequestHook(nullptr);
        TearDownDataFolder();
    }

    // Everything queued for the console, oldest first.
    static QStringList console() { return TestConsole::All(); }
    // The messages of error reports, without their heading.
    static QStringList errors() { return TestConsole::Errors(); }

    std::shared_ptr<RecordingPromptBackend> mPrompts;
    QList<int> quitRequests;
};
