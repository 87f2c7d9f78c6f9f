#pragma once
// The small spinning wheel that says "busy" beside the update window's
// button: twelve spokes, one brighter, turning while the wheel is shown.
#include <QTimer>
#include <QWidget>

class ProgressWheel : public QWidget
{
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer mTimer;
    int mStep = 0;
};
