// The program ended by SIGTERM, SIGHUP or SIGINT (a logout, a kill) closes
// as at the end of its event loop: it exits normally, and its close writes
// what it writes at a quit (the preferences here).
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

// The first failure ends the copy with false and leaves what was copied so far. QFile::copy
// refuses an existing target, so the destination must not already hold files of the same names.
bool copyProgramFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below the source is kept: /b/Resources/a/x.png, copied from /b/Resources to
        // /t/Resources, becomes /t/Resources/a/x.png.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // Either branch is true on failure. mkpath also succeeds for a folder that is already
        // there.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

TEST(ProgramSignal, EachQuitSignalClosesTheProgramAsItsQuitDoes)
{
    const QString program = QStringLiteral(VL_PROGRAM_PATH);
    const QString built = QFileInfo(program).path();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        // Fresh folders for each signal keep one round's preferences from passing for the next
        // round's.
        QTemporaryDir appDir;
        QTemporaryDir prefsDir;
        ASSERT_TRUE(appDir.isValid() && prefsDir.isValid());
        for (const char *folder : {"Resources", "VellomarData"})
            ASSERT_TRUE(copyProgramFolder(QDir(built).filePath(QLatin1String(folder)),
                                   QDir(appDir.path()).filePath(QLatin1String(folder))));
        const QString prefs = QDir(prefsDir.path()).filePath(QStringLiteral("Vellomar_Vado_Prefs.xml"));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLOMAR_APP_DIR"), appDir.path());
        environment.insert(QStringLiteral("VELLOMAR_PREFS_DIR"), prefsDir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(vl::test::kWaitMs));
        // The start-up's first turn of the event loop writes the preferences.
        VL_TRY_VERIFY(QFileInfo::exists(prefs));
        // With the file gone, finding it at the end proves a write later than the start-up's.
        ASSERT_TRUE(QFile::remove(prefs));

        ::kill(static_cast<pid_t>(process.processId()), signal);
        VL_TRY_VERIFY(process.state() == QProcess::NotRunning);
        // On Unix a process ended by a signal's default action is reported as CrashExit, so
        // NormalExit means the program took the signal and left by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(prefs)) << "the close wrote the preferences";
    }
}

} // namespace
