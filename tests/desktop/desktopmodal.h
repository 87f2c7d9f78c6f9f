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
#include <QTextEdit>

namespace Desktop {

// Chosen in from, made the active window first, when one is given.
inline QPointer<MultiPrompter> OpenModalDialog(QWidget *from = nullptr)
{
    QPointer<MultiPrompter> dialog;
    if (from) {
        from->raise();
        from->activateWindow();
        if (!WaitActive(from))
            return nullptr;
    }
    if (!ProgramCommands::ChooseItem(QStringLiteral("New Table"))
        || !WaitFor([&] { return (dialog = ProgramCommands::Shown<MultiPrompter>()); }) || !WaitMapped(dialog)
        || !WaitActive(dialog) || QApplication::activeModalWidget() != dialog.data())
        return nullptr;
    return dialog;
}

// The dialog still open, active, and taking what is typed (its number of
// rows), then closed with its OK (Return); behind is the new table's window.
inline void TypeIntoAndClose(QPointer<MultiPrompter> &dialog, const QString &rows, QPointer<QWidget> &behind)
{
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog is left as it was";
    EXPECT_EQ(ActiveOnDisplay(), dialog->winId());
    EXPECT_EQ(QApplication::activeWindow(), dialog.data());
    auto *field = qobject_cast<QTextEdit *>(dialog->Fields().value(0));
    ASSERT_TRUE(field);
    ASSERT_TRUE(TypeKeys({QStringLiteral("ctrl+a"), rows}));
    VL_TRY_COMPARE(field->toPlainText(), rows);
    behind = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    ASSERT_TRUE(behind) << "the new table's window";
    ASSERT_TRUE(TypeKeys({QStringLiteral("Return")}));
    VL_TRY_VERIFY(!dialog || !dialog->isVisible());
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
