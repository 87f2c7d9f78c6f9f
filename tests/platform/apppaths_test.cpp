/*
 * Checks which folders AppPaths gives when its two environment variables are set, when they are
 * empty, and when the application lies in a program folder. The variables are set through
 * ScopedEnv, whose objects live to the end of the test or loop step.
 */
#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv
{
public:
    // The old value is read before the body overwrites it. mHad is needed because qgetenv gives an
    // empty array both for an unset variable and for an empty one.
    ScopedEnv(const char *name, const QByteArray &value) : mName(name), mOld(qgetenv(name)), mHad(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object, as a literal does.
    const char *mName;
    QByteArray mOld;
    bool mHad;
};

TEST(AppPathsTest, EnvironmentOverridesBothFolders)
{
    QTemporaryDir app;
    QTemporaryDir prefs;
    ScopedEnv a("VELLOMAR_APP_DIR", app.path().toUtf8());
    ScopedEnv p("VELLOMAR_PREFS_DIR", prefs.path().toUtf8());
    EXPECT_EQ(AppPaths::applicationFolder(), app.path());
    EXPECT_EQ(AppPaths::preferencesFolder(), prefs.path());
}

TEST(AppPathsTest, EmptyOverrideFallsBackToTheSystemFolders)
{
    ScopedEnv a("VELLOMAR_APP_DIR", QByteArray());
    ScopedEnv p("VELLOMAR_PREFS_DIR", QByteArray());
    EXPECT_EQ(AppPaths::applicationFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(AppPaths::preferencesFolder().isEmpty());
    EXPECT_TRUE(QDir(AppPaths::temporaryFolder()).exists());
}

TEST(AppPathsTest, InstallFolderHoldsAProgramFolder)
{
    // An ending of ".app" in either letter case gives the parent folder; "apps" has no such ending
    // and stays.
    const struct {
        const char *application;
        const char *install;
    } cases[] = {
        {"/opt/vv/Vellomar Vado.app", "/opt/vv"},
        {"/opt/vv/Updater.APP", "/opt/vv"},
        {"/opt/vv/build", "/opt/vv/build"},
        {"/opt/vv/apps", "/opt/vv/apps"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.application);
        ScopedEnv a("VELLOMAR_APP_DIR", c.application);
        EXPECT_EQ(AppPaths::installFolder(), QString::fromUtf8(c.install));
    }
}

} // namespace
