/*
 * Gives tests access to the preference store and to its file on disk, so they can prepare the
 * file, open the store and compare the two. The store is global, so the fixture resets it both
 * before and after each test.
 */
#pragma once
// A fresh, closed preference store and no preferences file for each test.
#include "coretestsupport.h"

#include "core/xmlpreferences.h"
#include "platform/apppaths.h"

#include <QDir>
#include <QFile>

namespace CoreTest {

inline QString prefsPath()
{
    return QDir(AppPaths::preferencesFolder()).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml"));
}

inline QString readPrefsFile()
{
    QFile file(prefsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed ASSERT returns from this helper only; the calling test carries on, though it is marked
// as failed.
inline void writePrefsFile(const QString &text)
{
    QFile file(prefsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class PrefsFixture : public QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        XMLPreferences::Reset();
        QFile::remove(prefsPath());
        // QFile::remove leaves directories alone, so this clears a folder standing in the file's
        // place.
        QDir(prefsPath()).removeRecursively();
    }
    void TearDown() override
    {
        XMLPreferences::Reset();
        QueueFixture::TearDown();
    }

    static void open() { XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"), QString()); }
    // As after a restart: the store is read again from the file.
    static void reopen()
    {
        XMLPreferences::Reset();
        open();
    }
};

inline const QString kTypeError = QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: ");
inline const QString kNotInitialized = QStringLiteral(
    "Error Creating Preferences File!!!\n\nYou must call InitPrefFile() to initialize the preferences first!");

} // namespace CoreTest
