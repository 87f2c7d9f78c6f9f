// Vellomar Vado: start-up of the application.
#include "platform/memory.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    Memory::KeepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    QLabel window(QStringLiteral("Vellomar Vado"));
    window.show();
    return app.exec();
}
