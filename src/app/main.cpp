// Vellomar Vado: start-up of the application.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellomar Vado"));
    QLabel window(QStringLiteral("Vellomar Vado"));
    window.show();
    return app.exec();
}
