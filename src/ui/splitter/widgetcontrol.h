#pragma once
// QWidgets as the splitter's controls, and a window (or embeddable pane) as
// their owner.
//
// A bar may give a control a zero or negative size while it hides it, which
// a QWidget cannot hold, so each control keeps its logical geometry here and
// the widget gets it whenever it has a size to show. When the window moves or
// resizes a widget itself, the change is added to the logical geometry.
#include "ui/splitter/splittercontrol.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <unordered_map>

class WidgetControl : public SplitterControl
{
public:
    explicit WidgetControl(QWidget *widget, QWidget *owner);

    QString name() const override;
    SplitterControlKind kind() const override;
    int left() const override;
    int top() const override;
    int width() const override;
    int height() const override;
    void setLeft(int value) override;
    void setTop(int value) override;
    void setWidth(int value) override;
    void setHeight(int value) override;
    bool visible() const override;
    void setVisible(bool value) override;
    bool enabled() const override;
    SplitterControl *parent() const override { return container; }
    int panelIndex() const override { return page; }
    bool lockLeft() const override;
    bool lockTop() const override;
    bool lockRight() const override;
    bool lockBottom() const override;
    bool multiline() const override;
    bool hasVerticalScrollBar() const override;
    bool hasHorizontalScrollBar() const override;
    SmartSplitter *splitterBar() const override;
    SplitterDebugPicture *debugOverlay() const override;

    QWidget *widget() const { return target; }
    // Set by the owner each time it lists its controls.
    void setPlace(SplitterControl *parentControl, int pageIndex)
    {
        container = parentControl;
        page = pageIndex;
    }
    // Whether the controls inside this one are controls of the owner too.
    bool holdsControls() const;

private:
    struct Geometry {
        int x = 0, y = 0, w = 0, h = 0; // in the parent widget's coordinates
    };
    const Geometry &current() const; // the logical geometry, taken from the widget when it was moved by others
    void apply();
    void syncVisibility() const;
    QPoint parentOffset() const;
    bool lock(const char *name) const;

    QPointer<QWidget> target;
    QPointer<QWidget> ownerWidget;
    SplitterControl *container = nullptr;
    int page = 0;
    mutable Geometry logical;
    mutable QRect applied;
    mutable bool wanted = true;       // the visibility the bar or the window asked for
    mutable bool shownApplied = true; // what the widget was last given
};

class SplitterWindow : public SplitterOwner
{
public:
    explicit SplitterWindow(QWidget *owner) : ownerWidget(owner) {}
    // The one record of an owner, shared by its bars and its overlay.
    static std::shared_ptr<SplitterWindow> of(QWidget *owner);

    int width() const override;
    int height() const override;
    bool isActive() const override;
    std::vector<SplitterControlPtr> controls() const override;
    std::shared_ptr<WidgetControl> controlFor(QWidget *widget) const;
    QWidget *widget() const { return ownerWidget; }

private:
    void walk(QWidget *container, WidgetControl *parentControl, int pageIndex,
              std::vector<SplitterControlPtr> &out) const;
    std::shared_ptr<WidgetControl> adaptor(QWidget *widget) const;

    QPointer<QWidget> ownerWidget;
    mutable std::unordered_map<QWidget *, std::shared_ptr<WidgetControl>> adaptors;
};
