#pragma once
// The Window menu's entry of an open window: choosing it brings the window
// to the front. The window makes it when it opens, keeps its caption on the
// window's title and its check mark on the window's activation, and removes
// it when it closes.
#include <QAction>
#include <QPointer>

class WindowMenuItemClass : public QAction
{
    Q_OBJECT
public:
    WindowMenuItemClass();

    // The window the entry stands for; null for none.
    QPointer<QWidget> myWindow;

    // Brings myWindow to the front; the command counts as not handled.
    virtual bool Action();
};
