#pragma once
// A private application folder per test, holding a data folder with both data
// sets, a console that starts empty, and a prompt back end that records every
// alert and answers from a script.
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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

class StorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        mPrompts = std::make_shared<RecordingPromptBackend>();
        Prompts::setBackend(mPrompts);
        FileNames_PathsModule::setQuitRequestHook([this](int code) { quitRequests.append(code); });
        Prompts::ConsoleMessages().clear();
    }

    void TearDown() override
    {
        Prompts::ConsoleMessages().clear();
        Prompts::setBackend(nullptr);
        FileNames_PathsModule::setQuitRequestHook(nullptr);
        XMLPreferences::Reset();
        qputenv("VELLOMAR_APP_DIR", mOldAppDir);
        qputenv("VELLOMAR_PREFS_DIR", mOldPrefsDir);
    }

    // Paths are relative to the application folder and use "/".
    QString path(const QString &relative) const { return QDir(mAppDir.path()).filePath(relative); }
    QString dataPath(const QString &relative) const { return path(QStringLiteral("VellomarData/") + relative); }
    FolderItemPtr item(const QString &relative) const { return FolderItem::fromPath(path(relative)); }
    FolderItemPtr dataItem(const QString &relative) const { return FolderItem::fromPath(dataPath(relative)); }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void makeFile(const QString &relative, const QByteArray &contents = QByteArray()) const
    {
        const QString full = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QByteArray readFile(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Everything queued for the console, oldest first.
    static QStringList console()
    {
        QStringList out;
        for (const QString &m : Prompts::ConsoleMessages())
            out.prepend(m);
        return out;
    }
    // The messages of error reports, without their heading.
    static QStringList errors()
    {
        QStringList out;
        const QString heading = QStringLiteral("Error!\n\n");
        for (const QString &m : console())
            if (m.startsWith(heading))
                out.append(m.mid(heading.size()));
        return out;
    }

    QTemporaryDir mAppDir;
    QTemporaryDir mPrefsDir;
    QByteArray mOldAppDir;
    QByteArray mOldPrefsDir;
    std::shared_ptr<RecordingPromptBackend> mPrompts;
    QList<int> quitRequests;
};
