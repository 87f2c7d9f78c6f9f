// Vellomar Vado: start-up of the application.
#include "app/installhooks.h"
#include "app/vellomarapplication.h"
#include "platform/memory.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/windows/qtpromptbackend.h"

int main(int argc, char **argv)
{
    Memory::KeepFreedMemory();
    VellomarApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    FileTypes::InitFileTypes();
    Menu1::instance();
    App &app = application.app();
    AppHooks::InstallHooks(app);
    AppHooks::InstallWindows();
    // Tests answer from a script; the running program asks the user.
    QtPromptBackend::Install();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&app] { app.Close(); });
    app.Open();
    // Documents named on the command line open as documents the system hands over.
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        app.OpenDocument(FolderItem::fromPath(arguments[i]));
    return QApplication::exec();
}
