// Test entry point shared by every test binary: a Qt application object (a
// QApplication on the offscreen platform for GUI tests) and private temporary
// folders for the application and the preferences, so runs never touch the
// user's files or each other's.
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#if defined(VL_TEST_VELLOMAR_APPLICATION)
// The program's own application object, with its guard around every event.
#include "app/vellomarapplication.h"
using TestApplication = VellomarApplication;
#elif defined(VL_TEST_GUI)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
#ifdef VL_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
