#include "app/vellomarapplication.h"

#include "ui/shell/textfieldwatch.h"
#include "ui/windows/quitwindows.h"

#include <QFileOpenEvent>
#include <QTimer>

VellomarApplication::VellomarApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Every text field the program shows, its own and the toolkit's.
    TextFieldWatch::Install();
}

void VellomarApplication::StartOnFirstTurn(const QStringList &documents)
{
    QTimer::singleShot(0, this, [this] { mApp.Open(); });
    for (const QString &path : documents)
        QTimer::singleShot(0, this, [this, path] { mApp.OpenDocument(FolderItem::fromPath(path)); });
}

bool VellomarApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        return mApp.UnhandledException(std::current_exception());
    }
}

bool VellomarApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent *>(event)->file();
        if (!path.isEmpty())
            mApp.OpenDocument(FolderItem::fromPath(path));
        return true;
    }
    // Every quit (the updater's, the session's end, the last window closed)
    // asks the windows with changes before any window closes.
    if (event->type() == QEvent::Quit && !QuitWindows::CloseAll()) {
        event->ignore();
        return true;
    }
    return QApplication::event(event);
}
