#pragma once
// A modal dialog of the program open on the display, as Page Setup is: the
// size of a new table, mapped and active; and a count of the windows of a
// kind shown, and of those shown while a modal dialog was open.
#include "desktopsupport.h"

#include "../net/netfixture.h"

#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace Desktop {

inline QPointer<MultiPrompter> OpenModalDialog()
{
    QPointer<MultiPrompter> dialog;
    if (!ProgramCommands::ChooseItem(QStringLiteral("New Table"))
        || !WaitFor([&] { return (dialog = ProgramCommands::Shown<MultiPrompter>()); }) || !WaitMapped(dialog)
        || !WaitActive(dialog) || QApplication::activeModalWidget() != dialog.data())
        return nullptr;
    return dialog;
}

template<class W>
class Shows : public QObject
{
public:
    Shows() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<W *>(watched)) {
            ++shown;
            if (QApplication::activeModalWidget())
                ++overDialog;
        }
        return false;
    }
    int shown = 0;
    int overDialog = 0;
};

} // namespace Desktop
