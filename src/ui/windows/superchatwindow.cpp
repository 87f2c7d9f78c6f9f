/*
 * One flag pairs each registration with a single removal, whether closing or destruction comes
 * first.
 */
#include "ui/windows/superchatwindow.h"

#include "net/communications.h"

#include <QCloseEvent>

SuperChatWindow::SuperChatWindow(QWidget *parent)
    : ModifiedDotWindowClass(parent)
{
}

SuperChatWindow::~SuperChatWindow()
{
    // A window deleted without a close event is still registered here; after a close this does
    // nothing.
    Unregister();
}

void SuperChatWindow::showEvent(QShowEvent *event)
{
    ModifiedDotWindowClass::showEvent(event);
    Register();
}

void SuperChatWindow::Register()
{
    // A show after an early call, or after a hide, must not register twice.
    if (mRegistered)
        return;
    Communications::Current().RegisterWindow(this);
    mRegistered = true;
}

void SuperChatWindow::closeEvent(QCloseEvent *event)
{
    Unregister();
    ModifiedDotWindowClass::closeEvent(event);
}

void SuperChatWindow::Unregister()
{
    if (!mRegistered)
        return;
    Communications::Current().UnregisterWindow(this);
    mRegistered = false;
}
