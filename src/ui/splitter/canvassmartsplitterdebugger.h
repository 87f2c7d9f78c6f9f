#pragma once
// The overlay on which splitter bars in debug mode show their geometry. It
// covers its window, follows its size, lets every click through to the
// controls below and is transparent wherever nothing is marked.
#include "ui/splitter/splitterdebugpicture.h"

#include <QWidget>

class CanvasSmartSplitterDebugger : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasSmartSplitterDebugger(QWidget *window);

    SplitterDebugPicture &picture() { return marks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitWindow();
    SplitterDebugPicture marks;
};
