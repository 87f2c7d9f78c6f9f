#pragma once
// The QApplication of the program: it hands documents from the system to the
// App and turns every failure that escapes an event handler into the App's
// report, so that the event loop runs on.
#include "app/app.h"

#include <QApplication>
#include <QStringList>

class VellomarApplication : public QApplication
{
public:
    VellomarApplication(int &argc, char **argv);

    App &app() { return mApp; }

    // Runs the App's start-up, then opens the documents, each at a turn of
    // the event loop, so that a failure in one reaches the App's report
    // like a failure in any other handler and the next still runs.
    void StartOnFirstTurn(const QStringList &documents);

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    static bool anyWindowShown();

    App mApp;
};
