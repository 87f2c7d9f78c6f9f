/*
 * Keeps a see-through child widget stretched over its window and lets SplitterDebugPicture paint
 * on it. An event filter on the window refits the overlay at each resize, and the picture asks for
 * repainting through its repaint hook.
 */
#include "ui/splitter/canvassmartsplitterdebugger.h"

#include <QEvent>
#include <QPainter>

CanvasSmartSplitterDebugger::CanvasSmartSplitterDebugger(QWidget *window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("CanvasSmartSplitterDebugger"));
    marks.repaint = [this] {
        // Sibling controls raised or added since would otherwise cover the marks.
        raise();
        update();
    };
    if (window)
        window->installEventFilter(this);
    fitWindow();
}

// Locked to all four edges of the window, from its top-left corner.
void CanvasSmartSplitterDebugger::fitWindow()
{
    if (QWidget *window = parentWidget())
        setGeometry(0, 0, window->width(), window->height());
    marks.setOverlaySize(size());
}

bool CanvasSmartSplitterDebugger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitWindow();
    // The resize is only observed; the window still gets it.
    return QWidget::eventFilter(watched, event);
}

void CanvasSmartSplitterDebugger::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    marks.paint(painter);
}
