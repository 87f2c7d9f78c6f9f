#pragma once
// A private application folder per test with a data folder holding both data
// sets, a fresh preference store, a quiet console and a prompt back end that
// answers from a script.
#include "shelltestsupport.h"

#include "../../core/scriptedpromptbackend.h"
#include "core/xmlpreferences.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ShellTest {

class DataFixture : public QuietTest, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        QuietTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder(trashInside));
        prompts = ScriptedPromptBackend::install();
        FileNames_PathsModule::setQuitRequestHook([this](int code) { quitRequests.append(code); });
        Prompts::ConsoleMessages().clear();
    }
    void TearDown() override
    {
        Prompts::setBackend(nullptr);
        FileNames_PathsModule::setQuitRequestHook(nullptr);
        TearDownDataFolder();
        QuietTest::TearDown();
    }

    // A file with something in it unless the test says what.
    void makeFile(const QString &relative, const QByteArray &contents = QByteArray("x")) const
    {
        TempDataFolder::makeFile(relative, contents);
    }
    void makeDataFile(const QString &relative, const QByteArray &contents = QByteArray("x")) const
    {
        makeFile(QStringLiteral("VellomarData/") + relative, contents);
    }

    // The shipped script syntax and completion list, which the script editor reads.
    void copyShippedScriptFiles() const
    {
        for (const char *relative : {"Main_Data/MiscellaneousData/ScriptSyntax.xml",
                                     "Main_Data/TableData/ScriptsAutoCompleteList.xml"})
            writeFileAt(dataPath(QLatin1String(relative)),
                        readFileAt(QStringLiteral(VL_SHIPPED_DATA_DIR "/") + QLatin1String(relative)));
    }

    // Set before SetUp: the desktop trash lies in the application folder.
    bool trashInside = false;
    std::shared_ptr<ScriptedPromptBackend> prompts;
    QList<int> quitRequests;
};

} // namespace ShellTest
