#pragma once
// A small solid triangle pointing right or left that acts as a button: light
// grey while pressed with the pointer over it or when disabled, dark grey
// otherwise. Action comes on a release over it.
#include <QWidget>

class ArrowControl : public QWidget
{
    Q_OBJECT
public:
    explicit ArrowControl(QWidget *parent = nullptr);

    bool DrawRight = false;

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    bool MouseIsDown = false;
    bool MouseIsOver = false;

private:
    bool within(const QPointF &at) const;
};
