// Vellomar Vado: start-up of the application.
#include "app/installhooks.h"
#include "app/vellomarapplication.h"
#include "platform/memory.h"
#include "platform/quitsignals.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"

int main(int argc, char **argv)
{
    Memory::SetUpAllocator();
    VellomarApplication application(argc, argv);
    // A logout or a kill ends the program through the close at the end of
    // its event loop below; one during the start-up waits for the loop.
    QString signalError;
    const auto quitSignals = QuitSignals::Install(&signalError);
    if (!quitSignals)
        qWarning("%s", qPrintable(signalError));
    QApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    FileTypes::InitFileTypes();
    Menu1::instance();
    App &app = application.app();
    AppHooks::InstallProgram(app);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&app] { app.Close(); });
    // Start-up and the documents named on the command line (opened as those
    // the system hands over) run inside the event loop, where a failure is
    // reported and the program goes on.
    application.StartOnFirstTurn(QCoreApplication::arguments().mid(1));
    return QApplication::exec();
}
