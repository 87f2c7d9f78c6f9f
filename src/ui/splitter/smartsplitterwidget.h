#pragma once
// The splitter bar on screen: a custom-painted widget that a window places
// by hand between panes of controls it placed by hand. It sets itself up
// when it is first shown (or at the first call that needs it), draws its
// grip, and turns mouse presses and drags into moves of its model. Windows
// configure it in the handler of opened() and call splitter().behave()
// from their own resizing. When its window closes (or, failing that, when
// the bar is destroyed) it lets go of its controls and emits closed(); a
// bar never shown has no place of the user's to report and emits nothing.
#include "ui/splitter/smartsplitter.h"

#include <QWidget>
#include <memory>

class SplitterWindow;

class SmartSplitterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SmartSplitterWidget(QWidget *parent = nullptr);
    ~SmartSplitterWidget() override;

    // The model; made at the first call, with the bar's window (or the pane
    // given by setOwnerWidget) as its owner.
    SmartSplitter &splitter();
    // An embeddable pane that owns the bar instead of its window; before the first splitter().
    void setOwnerWidget(QWidget *owner) { ownerWidget = owner; }
    // Lets go of the controls and emits closed() now, once. A window whose
    // handler of closed() must run, and that may be deleted without being
    // closed, calls it from its own destructor: the bar's destructor comes
    // after the window's part has gone.
    void finish();

signals:
    void opened();
    void moved(int distance);
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    void mouseDrag(int x, int y);
    void mouseEntered();
    void painted(QPainter *painter);
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectModel();

    QWidget *ownerWidget = nullptr;
    std::shared_ptr<SplitterWindow> owner;
    std::unique_ptr<SmartSplitter> model;
    bool pressed = false;
    bool windowClosing = false; // the window took a close event; its hiding ends the bar
    bool isClosed = false;
    bool wasShown = false;
};
