/*
 * Gives a test its own application and preferences folders by pointing environment variables at
 * two temporary folders. Setup saves the old values, sets the new ones and makes the data folders
 * before it opens the preference store and sets up the data folder, because those steps depend on
 * the locations. Teardown resets the store and puts the old values back. The file helpers turn a
 * relative name into a full path and pass it to the static functions.
 */
#include "support/tempdatafolder.h"

#include "core/xmlpreferences.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

void TempDataFolder::SetUpDataFolder(bool trashInside)
{
    ASSERT_TRUE(mAppDir.isValid() && mPrefsDir.isValid());
    mTrashInside = trashInside;
    mOldAppDir = qgetenv("VELLOMAR_APP_DIR");
    mOldPrefsDir = qgetenv("VELLOMAR_PREFS_DIR");
    qputenv("VELLOMAR_APP_DIR", mAppDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", mPrefsDir.path().toUtf8());
    if (trashInside) {
        mOldDataHome = qgetenv("XDG_DATA_HOME");
        const QString dataHome = path(QStringLiteral("share"));
        ASSERT_TRUE(QDir().mkpath(dataHome));
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    }
    makeFolder(QStringLiteral("VellomarData/Main_Data"));
    makeFolder(QStringLiteral("VellomarData/User_Data"));
    XMLPreferences::Reset();
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
}

void TempDataFolder::TearDownDataFolder()
{
    XMLPreferences::Reset();
    qputenv("VELLOMAR_APP_DIR", mOldAppDir);
    qputenv("VELLOMAR_PREFS_DIR", mOldPrefsDir);
    // XDG_DATA_HOME was saved and changed only with the trash inside, so otherwise there is
    // nothing to put back.
    if (!mTrashInside)
        return;
    // qgetenv gives an empty array for an unset variable, so an empty saved value means removing
    // it again.
    if (mOldDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", mOldDataHome);
}

QString TempDataFolder::path(const QString &relative) const { return QDir(mAppDir.path()).filePath(relative); }

QString TempDataFolder::dataPath(const QString &relative) const
{
    return path(QStringLiteral("VellomarData/") + relative);
}

FolderItemPtr TempDataFolder::item(const QString &relative) const { return FolderItem::fromPath(path(relative)); }

FolderItemPtr TempDataFolder::dataItem(const QString &relative) const
{
    return FolderItem::fromPath(dataPath(relative));
}

bool TempDataFolder::exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

void TempDataFolder::makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

void TempDataFolder::makeFile(const QString &relative, const QByteArray &contents) const
{
    writeFileAt(path(relative), contents);
}

QByteArray TempDataFolder::readFile(const QString &relative) const { return readFileAt(path(relative)); }

void TempDataFolder::writeFileAt(const QString &path, const QByteArray &contents)
{
    // Opening a file for writing does not create its folders, so "a/b/c.txt" needs "a/b" made
    // first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray TempDataFolder::readFileAt(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, just like a file without contents; exists()
    // tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
