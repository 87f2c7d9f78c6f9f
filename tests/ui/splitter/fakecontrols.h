/*
 * Lets a test run the splitter model on plain numbers. A test adds controls and bars to a
 * FakeWindow and then drives a bar through its model. The model gets its neighbours from the
 * window's control list and reads and moves them through the SplitterControl interface, and the
 * test reads the results back from the same objects. State such as page, locks and scroll bars is
 * set directly on the fields, before the control is attached if attaching is to take account of
 * it.
 */
#pragma once
// Fake controls and windows for driving the splitter model without widgets:
// plain geometry that may go zero or negative, a count of every property
// written, and bars that are controls of the same fake window.
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/splitterdebugpicture.h"

#include <QRect>
#include <memory>
#include <vector>

class FakeControl : public SplitterControl
{
public:
    FakeControl(QString controlName, SplitterControlKind controlKind, QRect geometry)
        : mName(std::move(controlName)), mKind(controlKind), l(geometry.x()), t(geometry.y()),
          w(geometry.width()), h(geometry.height())
    {
    }

    QString name() const override { return mName; }
    SplitterControlKind kind() const override { return mKind; }
    bool isRectControl() const override { return rect; }
    int left() const override { return l; }
    int top() const override { return t; }
    int width() const override { return w; }
    int height() const override { return h; }
    // The setters store the value unclamped and count the call even when the value is the same, so
    // an unchanged count proves that the model did not call a setter at all. Assigning a field
    // directly, as tests do with shown, is not counted.
    void setLeft(int v) override { l = v; ++writes; }
    void setTop(int v) override { t = v; ++writes; }
    void setWidth(int v) override { w = v; ++writes; }
    void setHeight(int v) override { h = v; ++writes; }
    bool visible() const override { return shown; }
    void setVisible(bool v) override { shown = v; ++writes; }
    bool enabled() const override { return isEnabled; }
    SplitterControl *parent() const override { return container; }
    int panelIndex() const override { return page; }
    bool lockLeft() const override { return lockL; }
    bool lockTop() const override { return lockT; }
    bool lockRight() const override { return lockR; }
    bool lockBottom() const override { return lockB; }
    bool multiline() const override { return multi; }
    bool hasVerticalScrollBar() const override { return vScroll; }
    bool hasHorizontalScrollBar() const override { return hScroll; }

    QRect geometry() const { return QRect(l, t, w, h); }

    QString mName;
    SplitterControlKind mKind;
    int l, t, w, h;
    bool shown = true;
    bool isEnabled = true;
    bool rect = true;
    // Not owned: the parent has to be kept alive elsewhere, which the window's list does for
    // controls added through it.
    SplitterControl *container = nullptr;
    int page = 0;
    bool lockL = false, lockT = false, lockR = false, lockB = false;
    bool multi = false, vScroll = false, hScroll = false;
    int writes = 0;
};

class FakeOverlay : public FakeControl
{
public:
    explicit FakeOverlay(QSize size)
        : FakeControl(QStringLiteral("Debugger"), SplitterControlKind::Canvas, QRect(QPoint(0, 0), size)),
          picture(size)
    {
        picture.setOverlaySize(size);
    }
    SplitterDebugPicture *debugOverlay() const override { return &picture; }
    // Mutable because debugOverlay() is const but hands out a pointer through which the picture
    // can be changed.
    mutable SplitterDebugPicture picture;
};

class FakeWindow;

// A bar: a canvas control of the window with its model. Set its design
// settings on `model` before the first call that runs set-up.
class FakeBar : public FakeControl
{
public:
    // The base is built before the model, so the model gets a reference to a control whose name
    // and geometry are already set. The bar must stay at one address, which make_shared in addBar
    // gives it.
    FakeBar(QString barName, QRect geometry, SplitterOwner &owner)
        : FakeControl(std::move(barName), SplitterControlKind::Canvas, geometry), model(*this, owner)
    {
    }
    SmartSplitter *splitterBar() const override { return &model; }
    mutable SmartSplitter model;
};

class FakeWindow : public SplitterOwner
{
public:
    FakeWindow(int width, int height) : w(width), h(height) {}
    int width() const override { return w; }
    int height() const override { return h; }
    int frameKind() const override { return frame; }
    // Returns a copy in the order of adding. That order matters where controls tie, as when two
    // reach equally far from a bar.
    std::vector<SplitterControlPtr> controls() const override { return list; }

    std::shared_ptr<FakeControl> add(const QString &name, SplitterControlKind kind, QRect geometry,
                                     SplitterControl *parent = nullptr)
    {
        auto c = std::make_shared<FakeControl>(name, kind, geometry);
        c->container = parent;
        list.push_back(c);
        return c;
    }
    std::shared_ptr<FakeBar> addBar(const QString &name, QRect geometry, SplitterControl *parent = nullptr)
    {
        auto b = std::make_shared<FakeBar>(name, geometry, *this);
        b->container = parent;
        list.push_back(b);
        return b;
    }

    int w, h;
    int frame = 0;
    std::vector<SplitterControlPtr> list;
};
