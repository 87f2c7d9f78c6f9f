#pragma once
// A private application folder per test with a data folder holding both data
// sets, a fresh preference store, a quiet console and a prompt back end that
// answers from a script.
#include "shelltestsupport.h"

#include "../../core/scriptedpromptbackend.h"
#include "core/xmlpreferences.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ShellTest {

class DataFixture : public QuietTest
{
protected:
    void SetUp() override
    {
        QuietTest::SetUp();
        ASSERT_TRUE(mAppDir.isValid() && mPrefsDir.isValid());
        mOldAppDir = qgetenv("VELLOMAR_APP_DIR");
        mOldPrefsDir = qgetenv("VELLOMAR_PREFS_DIR");
        qputenv("VELLOMAR_APP_DIR", mAppDir.path().toUtf8());
        qputenv("VELLOMAR_PREFS_DIR", mPrefsDir.path().toUtf8());
        XMLPreferences::Reset();
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        makeFolder(QStringLiteral("VellomarData/Main_Data"));
        makeFolder(QStringLiteral("VellomarData/User_Data"));
        FileNames_PathsModule::VellomarDataFolder_SETUP();
        prompts = ScriptedPromptBackend::install();
        FileNames_PathsModule::setQuitRequestHook([this](int code) { quitRequests.append(code); });
        Prompts::ConsoleMessages().clear();
    }
    void TearDown() override
    {
        Prompts::setBackend(nullptr);
        FileNames_PathsModule::setQuitRequestHook(nullptr);
        XMLPreferences::Reset();
        qputenv("VELLOMAR_APP_DIR", mOldAppDir);
        qputenv("VELLOMAR_PREFS_DIR", mOldPrefsDir);
        QuietTest::TearDown();
    }

    QString path(const QString &relative) const { return QDir(mAppDir.path()).filePath(relative); }
    QString dataPath(const QString &relative) const { return path(QStringLiteral("VellomarData/") + relative); }
    FolderItemPtr item(const QString &relative) const { return FolderItem::fromPath(path(relative)); }
    FolderItemPtr dataItem(const QString &relative) const { return FolderItem::fromPath(dataPath(relative)); }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void makeFile(const QString &relative, const QByteArray &contents = QByteArray("x")) const
    {
        const QString full = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void makeDataFile(const QString &relative, const QByteArray &contents = QByteArray("x")) const
    {
        makeFile(QStringLiteral("VellomarData/") + relative, contents);
    }

    QTemporaryDir mAppDir;
    QTemporaryDir mPrefsDir;
    QByteArray mOldAppDir;
    QByteArray mOldPrefsDir;
    std::shared_ptr<ScriptedPromptBackend> prompts;
    QList<int> quitRequests;
};

} // namespace ShellTest
