#pragma once
// What a splitter bar needs to know of the controls of its window, without
// any widget: the geometry it reads and writes, the kind that decides the
// suggested sizes and flags, and the window that lists the controls. The
// widget layer adapts QWidgets to it; tests use plain fake controls.
//
// Positions are in the owner's coordinates, also for controls inside
// containers, and sizes may be zero or negative while a control is hidden.
#include <QString>
#include <memory>
#include <vector>

class SmartSplitter;
class SplitterDebugPicture;

enum class SplitterControlKind {
    Other,       // push buttons, sliders, anything without a rule of its own
    ListBox,
    EditField,
    TabPanel,
    PagePanel,
    GroupBox,
    Canvas,      // custom-painted controls, splitter bars and overlays among them
    Rectangle,
    Line,
    StaticText,
    CheckBox,
    RadioButton,
    PopupMenu,
    Separator,
    Placard,
    ImageWell,
};

class SplitterControl
{
public:
    virtual ~SplitterControl() = default;

    virtual QString name() const = 0;
    virtual SplitterControlKind kind() const = 0;
    // Controls without a rectangle (timers and the like) are never attached.
    virtual bool isRectControl() const { return true; }

    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setLeft(int value) = 0;
    virtual void setTop(int value) = 0;
    virtual void setWidth(int value) = 0;
    virtual void setHeight(int value) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool value) = 0;
    virtual bool enabled() const { return true; }

    // The control that contains this one, or null when it stands on the owner.
    virtual SplitterControl *parent() const = 0;
    // The page of the tab or page panel that holds the control directly.
    virtual int panelIndex() const { return 0; }

    virtual bool lockLeft() const { return false; }
    virtual bool lockTop() const { return false; }
    virtual bool lockRight() const { return false; }
    virtual bool lockBottom() const { return false; }

    // Edit fields, static texts and list boxes: the details the suggestions read.
    virtual bool multiline() const { return false; }
    virtual bool hasVerticalScrollBar() const { return false; }
    virtual bool hasHorizontalScrollBar() const { return false; }

    // The bar's model when this control is itself a splitter bar.
    virtual SmartSplitter *splitterBar() const { return nullptr; }
    // The marks picture when this control is a debug overlay.
    virtual SplitterDebugPicture *debugOverlay() const { return nullptr; }
};

using SplitterControlPtr = std::shared_ptr<SplitterControl>;

// The window (or embeddable container) that holds a bar and its controls.
class SplitterOwner
{
public:
    virtual ~SplitterOwner() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The textured frame, which this platform does not have.
    static constexpr int kTexturedFrame = 9;
    virtual int frameKind() const { return 0; }
    virtual bool isActive() const { return true; }
    // Every control of the owner, those inside containers included, in order.
    virtual std::vector<SplitterControlPtr> controls() const = 0;
};
