#pragma once
// The oracle: a small window with the large logo that shows a random saying
// at each click. Typing the code word as the first keys in a newly opened
// window asks for the pre-release version check. The dice roller opens it
// and listens to closed() to forget it.
#include "core/placementtarget.h"
#include "ui/shell/oraclesayings.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

class theVellomarW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 325;

    // Made hidden; the opener shows it. Opening restores the stored position
    // and reads the sayings; a window whose sayings cannot be had closes
    // itself as soon as the event loop runs.
    explicit theVellomarW(QWidget *parent = nullptr);

    // The window the toolkit keeps as this class's instance: the open one, or
    // a new, hidden one.
    static theVellomarW *implicitInstance();

    // Starts the pre-release version check (the updater installs it).
    static void SetBetaCheckHook(std::function<void()> hook);

    QPointer<QWidget> myDiceRoller;
    QLabel *MessageST[2];
    OracleSayings &sayings() { return mSayings; }
    QString tempBetaText() const { return mTempBetaText; }

    void ShowRandomMessage();

    // PlacementTarget
    QRect placementBounds() const override;
    void setPlacementTop(int top) override;
    void setPlacementLeft(int left) override;
    void setPlacementWidth(int) override {}
    void setPlacementHeight(int) override {}
    void placementStayOnScreen() override;

signals:
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void Open() override;
    void Close() override;

private:
    OracleSayings mSayings;
    QString mTempBetaText;
};
