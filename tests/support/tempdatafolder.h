#pragma once
// A private application folder and preferences folder for one test: the
// program is pointed at them, the data folder holds both data sets (empty)
// and the preference store is open on a fresh file. Fixtures derive from it
// next to ::testing::Test and call SetUpDataFolder / TearDownDataFolder from
// their own SetUp and TearDown.
#include "platform/folderitem.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDataFolder
{
protected:
    // trashInside: the desktop trash (where deleted files go) is kept in
    // the application folder's "share" folder too. Reports failures as
    // fatal; wrap the call in ASSERT_NO_FATAL_FAILURE.
    void SetUpDataFolder(bool trashInside = false);
    // Closes the preference store and points the program back where it was.
    void TearDownDataFolder();

    // Paths relative to the application folder, with "/".
    QString path(const QString &relative) const;
    // Paths relative to the data folder "VellomarData".
    QString dataPath(const QString &relative) const;
    FolderItemPtr item(const QString &relative) const;
    FolderItemPtr dataItem(const QString &relative) const;
    bool exists(const QString &relative) const;
    void makeFolder(const QString &relative) const;
    void makeFile(const QString &relative, const QByteArray &contents = QByteArray()) const;
    QByteArray readFile(const QString &relative) const;

public:
    // The same for any path: writing makes the folders on the way.
    static void writeFileAt(const QString &path, const QByteArray &contents);
    static QByteArray readFileAt(const QString &path);

protected:

    QTemporaryDir mAppDir;
    QTemporaryDir mPrefsDir;

private:
    QByteArray mOldAppDir;
    QByteArray mOldPrefsDir;
    QByteArray mOldDataHome;
    bool mTrashInside = false;
};
