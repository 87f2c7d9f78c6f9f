#include "ui/splitter/widgetcontrol.h"

#include "ui/splitter/canvassmartsplitterdebugger.h"
#include "ui/splitter/smartsplitterwidget.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <map>

using Kind = SplitterControlKind;

namespace {

Kind kindOf(const QWidget *w)
{
    if (!w)
        return Kind::Other;
    if (qobject_cast<const QAbstractItemView *>(w))
        return Kind::ListBox;
    if (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QLineEdit *>(w))
        return Kind::EditField;
    if (qobject_cast<const QTabWidget *>(w))
        return Kind::TabPanel;
    if (qobject_cast<const QStackedWidget *>(w))
        return Kind::PagePanel;
    if (qobject_cast<const QGroupBox *>(w))
        return Kind::GroupBox;
    if (qobject_cast<const QLabel *>(w))
        return Kind::StaticText;
    if (qobject_cast<const QCheckBox *>(w))
        return Kind::CheckBox;
    if (qobject_cast<const QRadioButton *>(w))
        return Kind::RadioButton;
    if (qobject_cast<const QComboBox *>(w))
        return Kind::PopupMenu;
    if (const auto *frame = qobject_cast<const QFrame *>(w)) {
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
            return Kind::Line;
        return w->metaObject() == &QFrame::staticMetaObject ? Kind::Rectangle : Kind::Other;
    }
    // Buttons, sliders, spin boxes and the like have no rule of their own.
    const char *const plain[] = {"QAbstractButton", "QAbstractSlider", "QAbstractSpinBox", "QProgressBar",
                                 "QMenuBar", "QDialogButtonBox", "QToolBar", "QStatusBar"};
    for (const char *name : plain)
        if (w->inherits(name))
            return Kind::Other;
    return Kind::Canvas; // plain and custom-painted widgets
}

template<class Scroll>
Qt::ScrollBarPolicy policy(const QWidget *w, bool vertical)
{
    const auto *s = qobject_cast<const Scroll *>(w);
    if (!s)
        return Qt::ScrollBarAlwaysOff;
    return vertical ? s->verticalScrollBarPolicy() : s->horizontalScrollBarPolicy();
}

bool hasScrollBar(const QWidget *w, bool vertical)
{
    if (qobject_cast<const QLineEdit *>(w))
        return false;
    return policy<QAbstractScrollArea>(w, vertical) != Qt::ScrollBarAlwaysOff;
}

// The widget's own Visible property: hidden only when hidden on purpose, so
// that the controls of a window not shown yet count as visible.
bool ownVisible(const QWidget *w)
{
    return !w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

WidgetControl::WidgetControl(QWidget *widget, QWidget *owner) : target(widget), ownerWidget(owner)
{
    if (widget) {
        const QRect g = widget->geometry();
        logical = {g.x(), g.y(), g.width(), g.height()};
        applied = g;
        wanted = shownApplied = ownVisible(widget);
    }
}

QString WidgetControl::name() const { return target ? target->objectName() : QString(); }
SplitterControlKind WidgetControl::kind() const { return kindOf(target); }

bool WidgetControl::holdsControls() const
{
    // Asked while a bar makes its model: the bar's type, not its model, says it holds nothing.
    if (!target || qobject_cast<SmartSplitterWidget *>(target.data())
        || qobject_cast<CanvasSmartSplitterDebugger *>(target.data()))
        return false;
    switch (kind()) {
    case Kind::GroupBox:
    case Kind::Rectangle:
    case Kind::Canvas:
        return true;
    default:
        return false; // panels list their pages themselves
    }
}

// A change the window made to the widget itself is added to the logical
// geometry: for a shown widget that is the widget's own geometry, for one
// hidden at a size it cannot hold the window's resizing still counts.
const WidgetControl::Geometry &WidgetControl::current() const
{
    if (target && target->geometry() != applied) {
        const QRect g = target->geometry();
        logical.x += g.x() - applied.x();
        logical.y += g.y() - applied.y();
        logical.w += g.width() - applied.width();
        logical.h += g.height() - applied.height();
        applied = g;
    }
    return logical;
}

QPoint WidgetControl::parentOffset() const
{
    QWidget *parent = target ? target->parentWidget() : nullptr;
    if (!parent || parent == ownerWidget || !ownerWidget)
        return QPoint();
    return parent->mapTo(ownerWidget, QPoint());
}

int WidgetControl::left() const { return parentOffset().x() + current().x; }
int WidgetControl::top() const { return parentOffset().y() + current().y; }
int WidgetControl::width() const { return current().w; }
int WidgetControl::height() const { return current().h; }

void WidgetControl::setLeft(int value)
{
    current();
    logical.x = value - parentOffset().x();
    apply();
}

void WidgetControl::setTop(int value)
{
    current();
    logical.y = value - parentOffset().y();
    apply();
}

void WidgetControl::setWidth(int value)
{
    current();
    logical.w = value;
    apply();
}

void WidgetControl::setHeight(int value)
{
    current();
    logical.h = value;
    apply();
}

// The widget takes the logical geometry whenever it has a size it can hold,
// and is on screen only then: a control of no size is hidden, whatever a bar
// working along the other axis wants.
void WidgetControl::apply()
{
    if (!target)
        return;
    const bool hasSize = logical.w >= 1 && logical.h >= 1;
    if (hasSize) {
        const QRect rect(logical.x, logical.y, logical.w, logical.h);
        if (target->geometry() != rect)
            target->setGeometry(rect);
        applied = target->geometry();
    }
    const bool show = wanted && hasSize;
    if (show != ownVisible(target))
        target->setVisible(show);
    shownApplied = show;
}

// The wanted visibility, taken from the widget when the window showed or hid it itself.
void WidgetControl::syncVisibility() const
{
    if (target && ownVisible(target) != shownApplied) {
        wanted = ownVisible(target);
        shownApplied = wanted;
    }
}

bool WidgetControl::visible() const
{
    syncVisibility();
    return wanted;
}

void WidgetControl::setVisible(bool value)
{
    if (!target)
        return;
    syncVisibility();
    wanted = value;
    apply();
}

bool WidgetControl::enabled() const { return target && target->isEnabled(); }

// Qt has no edge locks; a window may give a widget the dynamic property.
bool WidgetControl::lock(const char *name) const { return target && target->property(name).toBool(); }
bool WidgetControl::lockLeft() const { return lock("LockLeft"); }
bool WidgetControl::lockTop() const { return lock("LockTop"); }
bool WidgetControl::lockRight() const { return lock("LockRight"); }
bool WidgetControl::lockBottom() const { return lock("LockBottom"); }

bool WidgetControl::multiline() const
{
    if (const auto *label = qobject_cast<const QLabel *>(target.data()))
        return label->wordWrap();
    return qobject_cast<const QTextEdit *>(target.data()) || qobject_cast<const QPlainTextEdit *>(target.data());
}

bool WidgetControl::hasVerticalScrollBar() const { return target && hasScrollBar(target, true); }
bool WidgetControl::hasHorizontalScrollBar() const { return target && hasScrollBar(target, false); }

SmartSplitter *WidgetControl::splitterBar() const
{
    auto *bar = qobject_cast<SmartSplitterWidget *>(target.data());
    return bar ? &bar->splitter() : nullptr;
}

SplitterDebugPicture *WidgetControl::debugOverlay() const
{
    auto *overlay = qobject_cast<CanvasSmartSplitterDebugger *>(target.data());
    return overlay ? &overlay->picture() : nullptr;
}

// --- SplitterWindow ---------------------------------------------------------

std::shared_ptr<SplitterWindow> SplitterWindow::of(QWidget *owner)
{
    static std::map<QWidget *, std::weak_ptr<SplitterWindow>> windows;
    for (auto it = windows.begin(); it != windows.end();)
        it = it->second.expired() ? windows.erase(it) : std::next(it);
    std::weak_ptr<SplitterWindow> &slot = windows[owner];
    std::shared_ptr<SplitterWindow> window = slot.lock();
    if (!window || window->ownerWidget != owner) {
        window = std::make_shared<SplitterWindow>(owner);
        slot = window;
    }
    return window;
}

int SplitterWindow::width() const { return ownerWidget ? ownerWidget->width() : 0; }
int SplitterWindow::height() const { return ownerWidget ? ownerWidget->height() : 0; }
bool SplitterWindow::isActive() const { return ownerWidget && ownerWidget->isActiveWindow(); }

std::shared_ptr<WidgetControl> SplitterWindow::adaptor(QWidget *widget) const
{
    std::shared_ptr<WidgetControl> &slot = adaptors[widget];
    if (!slot || slot->widget() != widget) // a new widget at a freed address
        slot = std::make_shared<WidgetControl>(widget, ownerWidget);
    return slot;
}

std::vector<SplitterControlPtr> SplitterWindow::controls() const
{
    std::vector<SplitterControlPtr> out;
    if (ownerWidget)
        walk(ownerWidget, nullptr, 0, out);
    return out;
}

std::shared_ptr<WidgetControl> SplitterWindow::controlFor(QWidget *widget) const
{
    controls(); // places every control in its container
    return adaptor(widget);
}

void SplitterWindow::walk(QWidget *container, WidgetControl *parentControl, int pageIndex,
                          std::vector<SplitterControlPtr> &out) const
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        std::shared_ptr<WidgetControl> c = adaptor(w);
        c->setPlace(parentControl, pageIndex);
        out.push_back(c);
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                walk(tabs->widget(i), c.get(), i, out);
        } else if (auto *pages = qobject_cast<QStackedWidget *>(w)) {
            for (int i = 0; i < pages->count(); ++i)
                walk(pages->widget(i), c.get(), i, out);
        } else if (c->holdsControls()) {
            walk(w, c.get(), 0, out);
        }
    }
}
