#include "app/vellomarapplication.h"

#include "app/appservices.h"
#include "ui/shell/textfieldwatch.h"
#include "ui/windows/quitwindows.h"

#include <QFileOpenEvent>
#include <QTimer>
#include <QWidget>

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

bool VellomarApplication::anyWindowShown()
{
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            return true;
    }
    return false;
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
        // A quit that came with the last window's close, given up at its
        // question, brings the Dice Roller back: with no window on show, the
        // close of the question itself would quit, and ask, again and again.
        if (!anyWindowShown())
            if (const auto &show = AppServices::Get().windows.ShowDiceRoller)
                show();
        return true;
    }
    return QApplication::event(event);
}
