#include "ui/shell/menubardispatch.h"

#include "ui/shell/menubar.h"
#include "ui/shell/sharedshortcuts.h"
#include "ui/shell/windowcommands.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace MenuDispatch {
namespace {

MenuHandler *gApplicationHandler = nullptr;

// The focused control and its holders up to the window, then the window.
std::vector<MenuHandler *> chainOf(QWidget *front)
{
    std::vector<MenuHandler *> chain;
    if (!front)
        return chain;
    QWidget *w = front->focusWidget();
    if (!w || w->window() != front)
        w = front;
    for (; w; w = w->parentWidget()) {
        if (auto *handler = dynamic_cast<MenuHandler *>(w))
            chain.push_back(handler);
        if (w == front)
            break;
    }
    return chain;
}

} // namespace

void SetApplicationHandler(MenuHandler *handler)
{
    gApplicationHandler = handler;
}

MenuHandler *ApplicationHandler()
{
    return gApplicationHandler;
}

QWidget *FrontWindow()
{
    return QApplication::activeWindow();
}

void Refresh(QWidget *front)
{
    if (!front)
        front = FrontWindow();
    for (QAction *item : Menu1::instance()->CommandItems())
        item->setEnabled(Menu1::AutoEnable(item) && !WindowCommands::OnlyThroughHandler(item));
    const SharedShortcuts shared(Menu1::instance()->CommandItems());
    for (MenuHandler *handler : chainOf(front))
        handler->MenuEnable();
    if (gApplicationHandler)
        gApplicationHandler->MenuEnable();
    // The application's enabling rebuilds menus: settle the items there are now.
    shared.Settle(Menu1::instance()->CommandItems());
}

bool Run(const QString &itemName, QWidget *front)
{
    if (!front)
        front = FrontWindow();
    // A handler may close its window: hold the window weakly.
    QPointer<QWidget> guard(front);
    for (MenuHandler *handler : chainOf(front)) {
        if (handler->MenuAction(itemName))
            return true;
        if (!guard)
            return false;
    }
    return gApplicationHandler && gApplicationHandler->MenuAction(itemName);
}

} // namespace MenuDispatch
