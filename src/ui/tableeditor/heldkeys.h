#pragma once
// Keys typed into a window while its controls are held (a table is saved or
// read in slices): kept, not lost, and given in order to the control that
// has the keys once the controls are back. Nothing typed reaches the
// controls in between, so nothing changes the table under the work; the keys
// of command items other than the Edit menu's (Quit, Close) still act at once.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

class HeldKeys : public QObject
{
public:
    explicit HeldKeys(QWidget *window);
    ~HeldKeys() override;

    // Keys that go to a control for which passes is True are not held (the
    // progress line's Stop).
    std::function<bool(const QWidget *control)> Passes;

    // From now on the window's keys are kept.
    void hold();
    // The keys kept go to the control with the keys now, in order.
    void release();
    // The keys kept are dropped (the window closes).
    void discard();
    bool isHolding() const { return mHolding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isHeld(QObject *receiver) const;
    static bool isCommandKey(const QKeyEvent *key);

    QPointer<QWidget> mWindow;
    std::vector<std::unique_ptr<QEvent>> mKept;
    bool mHolding = false;
};
