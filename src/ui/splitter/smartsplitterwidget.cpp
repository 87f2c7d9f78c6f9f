/*
 * Links the bar on screen to its model: Qt events go in as handle calls, and the model's callbacks
 * come out as signals, repaints and cursor changes. The handlers reach the model through
 * splitter(), which makes it on demand, so a call that comes before the first show still works. A
 * press the model accepts starts a drag, and moves and the release reach the model only while it
 * lasts. The window's closing and the destructor both end in finish(), which tells the model once.
 */
#include "ui/splitter/smartsplitterwidget.h"

#include "ui/splitter/widgetcontrol.h"

#include <QMouseEvent>
#include <QPainter>

SmartSplitterWidget::SmartSplitterWidget(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true); // the bar shows its erased background around the grip
    setFocusPolicy(Qt::NoFocus);
}

SmartSplitterWidget::~SmartSplitterWidget()
{
    // Members still exist in a destructor's body, so the model's last callbacks can use this
    // object. After an earlier finish() this does nothing.
    finish();
}

void SmartSplitterWidget::finish()
{
    if (isClosed || !model)
        return;
    // Set before the call, so that a handler of closed() that calls finish() again returns at
    // once.
    isClosed = true;
    model->handleClose();
}

// A close event may be refused; the window hides only when it is accepted.
bool SmartSplitterWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window()) {
        if (event->type() == QEvent::Close)
            windowClosing = true;
        else if (event->type() == QEvent::Hide && windowClosing)
            finish();
        else if (event->type() == QEvent::Show)
            windowClosing = false;
    }
    return QWidget::eventFilter(watched, event);
}

SmartSplitter &SmartSplitterWidget::splitter()
{
    if (!model) {
        // SplitterWindow::of() keeps only a weak pointer. This shared one keeps the window object,
        // and the control adaptors it stores, alive for the model.
        owner = SplitterWindow::of(ownerWidget ? ownerWidget : window());
        model = std::make_unique<SmartSplitter>(*owner->controlFor(this), *owner);
        connectModel();
    }
    return *model;
}

void SmartSplitterWidget::connectModel()
{
    SmartSplitter::Events &e = model->events;
    e.Open = [this] { emit opened(); };
    e.Moved = [this](int distance) { emit moved(distance); };
    e.MouseDown = [this](int x, int y) { emit mouseDown(x, y); };
    e.MouseUp = [this](int x, int y) { emit mouseUp(x, y); };
    e.MouseDrag = [this](int x, int y) { emit mouseDrag(x, y); };
    e.MouseEnter = [this] { emit mouseEntered(); };
    e.Close = [this] {
        if (wasShown)
            emit closed();
    };
    SmartSplitter::View &v = model->view;
    v.redraw = [this] { update(); };
    v.redrawWindow = [this] {
        if (owner && owner->widget())
            owner->widget()->update();
    };
    v.setCursor = [this](SmartSplitter::Cursor cursor) {
        switch (cursor) {
        case SmartSplitter::Cursor::SplitEastWest: setCursor(Qt::SplitHCursor); break;
        case SmartSplitter::Cursor::SplitNorthSouth: setCursor(Qt::SplitVCursor); break;
        case SmartSplitter::Cursor::Arrow: unsetCursor(); break;
        }
    };
}

void SmartSplitterWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set before handleOpen(), so that closed() is still emitted if a handler of opened() ends the
    // bar.
    wasShown = true;
    if (!isClosed)
        window()->installEventFilter(this); // once per object: Qt ignores repeats
    splitter().handleOpen(); // runs set-up once
}

void SmartSplitterWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Read before splitter() can make the owner; without an owner only the bar's own enabled state
    // counts.
    const bool active = isEnabled() && (!owner || owner->isActive());
    splitter().drawHandle(painter, active);
    emit painted(&painter);
}

void SmartSplitterWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    pressed = splitter().handleMouseDown(p.x(), p.y());
    if (pressed && splitter().DisableLiveDrag)
        raise(); // alone it crosses the panes until the release; keep its frame in sight
}

void SmartSplitterWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed)
        return QWidget::mouseMoveEvent(event);
    // The bar moves under the pointer, so each position is taken where the bar stands now.
    const QPoint p = mapFromGlobal(event->globalPosition().toPoint());
    // With the bar at 100, a pointer at 113 gives 13; once the bar has moved to 110, the same
    // pointer gives 3.
    splitter().handleMouseDrag(p.x(), p.y());
}

void SmartSplitterWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag goes to the base class and the drag continues.
    if (!pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    pressed = false;
    const QPoint p = mapFromGlobal(event->globalPosition().toPoint());
    splitter().handleMouseUp(p.x(), p.y());
}

void SmartSplitterWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    splitter().handleMouseEnter();
}

void SmartSplitterWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // paintEvent() reads both states afresh, so a repaint is enough.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update(); // normal or dimmed look
}
