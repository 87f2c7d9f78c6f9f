#pragma once
// Saves a widget, drawn offscreen, as a PNG in the build tree's screens
// folder for people to look at.
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace ShellTest {

inline QString saveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    const QString file = QDir(QStringLiteral(VL_SCREENS_DIR)).filePath(name + QStringLiteral(".png"));
    widget->grab().save(file);
    return file;
}

// The shipped pictures in the test's application folder.
inline void copyShippedResources(const QString &appFolder)
{
    const QDir from(QStringLiteral(VL_SHIPPED_DATA_DIR "/../Resources"));
    QDir().mkpath(QDir(appFolder).filePath(QStringLiteral("Resources")));
    for (const QString &name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(appFolder).filePath(QStringLiteral("Resources/") + name));
}

} // namespace ShellTest
