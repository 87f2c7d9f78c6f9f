#pragma once
// The QApplication of the program: it hands documents from the system to the
// App and turns every failure that escapes an event handler into the App's
// report, so that the event loop runs on.
#include "app/app.h"

#include <QApplication>

class VellomarApplication : public QApplication
{
public:
    VellomarApplication(int &argc, char **argv);

    App &app() { return mApp; }

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    App mApp;
};
