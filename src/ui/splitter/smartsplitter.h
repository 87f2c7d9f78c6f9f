#pragma once
// The splitter bar's model: a thin bar between two panes of hand-placed
// controls. It attaches the controls along its long sides and moves, resizes,
// centres, hides and shows them when it is dragged or placed, within limits
// with snap zones and collapse at both ends. It is not a layout: windows call
// behave() from their own resizing and react to the Moved event.
//
// The model knows controls only through SplitterControl, so it runs without
// widgets; SmartSplitterWidget is the bar on screen.
#include "platform/color.h"
#include "ui/splitter/splittercontrol.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class QPainter;
class Variant;

class SmartSplitter
{
public:
    // The bar's place among the controls is `self`; both must outlive the model.
    SmartSplitter(SplitterControl &self, SplitterOwner &owner);
    virtual ~SmartSplitter() = default;
    SmartSplitter(const SmartSplitter &) = delete;
    SmartSplitter &operator=(const SmartSplitter &) = delete;

    // --- Settings of the window's design (read when set-up runs) ----------
    int MinLimit = 0;
    // MinLimit while the limits are still to be worked out from the controls.
    static constexpr int kLimitNotDerived = 9999;
    int MaxLimit = 0;
    int MinLimitOffset = 0;
    int MaxLimitOffset = 0;
    bool StopAtMinOffset = false;
    bool StopAtMaxOffset = false;
    bool StayProportional = false;
    bool DisableLiveDrag = false;
    bool handleLarge = false;
    bool handleDimple = false;
    int handleCount = 0;
    bool doNotAttachEmbeddedControls = false;
    bool showWarningsDialogs = false;

    // --- Events raised to the window, each after the bar's own handling ---
    struct Events {
        std::function<void()> Open;
        std::function<void(int distance)> Moved;
        std::function<void(int x, int y)> MouseDown;
        std::function<void(int x, int y)> MouseUp;
        std::function<void(int x, int y)> MouseDrag;
        std::function<void()> MouseEnter;
        std::function<void()> Close;
    } events;

    // --- What the bar on screen does for the model ------------------------
    enum class Cursor { Arrow, SplitEastWest, SplitNorthSouth };
    struct View {
        std::function<void()> redraw;       // the bar, background erased
        std::function<void()> redrawWindow; // the whole window
        std::function<void(Cursor)> setCursor;
    } view;

    // --- Canvas events the bar on screen passes on -------------------------
    void handleOpen();
    void handleClose();
    bool handleMouseDown(int x, int y); // false: no drag and no release follow
    void handleMouseDrag(int x, int y);
    void handleMouseUp(int x, int y);
    void handleMouseEnter();

    // --- Attaching ----------------------------------------------------------
    virtual void attachNearbyControls();
    virtual void attach(const SplitterControlPtr &control);
    virtual void unAttach(SplitterControl *control, bool noWarning);
    virtual void unAttachAllControls();
    virtual void setMaxAttachedControl(const SplitterControlPtr &control, bool onlyIfFarther);
    virtual void setMinAttachedControl(const SplitterControlPtr &control, bool onlyIfFarther);
    virtual void setAttachedControlMinSizeVisible(SplitterControl *control, int size);
    virtual void setAttachedControlShouldResize(SplitterControl *control, bool value);
    virtual void setAttachedControlShouldMove(SplitterControl *control, bool value);
    virtual void setAttachedControlShouldCenter(SplitterControl *control, bool value);
    virtual void setAttachedControlNormallyVisible(SplitterControl *control, bool value);

    // --- Limits, motion and position ----------------------------------------
    virtual void setMaxLimit(int value);
    virtual void setMinLimit(int value);
    virtual void setMaxLimitOffset(int value);
    virtual void setMinLimitOffset(int value);
    virtual void setMaxLimitOffset(const SplitterControl &control);
    virtual void setMinLimitOffset(const SplitterControl &control);
    virtual void resetPosition();
    virtual void setPosition(int value);
    virtual void moveDistance(int distance, bool relayout);
    virtual void behave();
    virtual void setProportion(const Variant &value);
    virtual double proportion();
    virtual int position();
    virtual void setConceal(bool value);

    // --- Drawing and debugging ----------------------------------------------
    virtual void setHandleType(int type);
    virtual void setDebug(bool on);
    // Draws the frame of a deferred drag and the grip into the bar's own
    // surface; active: the window is active and the bar enabled.
    void drawHandle(QPainter &painter, bool active) const;

    // --- What the window and tests may read ---------------------------------
    struct AttachedEntry {
        SplitterControlPtr control;
        bool normallyVisible = false;
        bool shouldCenter = false;
        int minSizeVisible = 0;
        bool behind = false; // on the min side
        bool shouldMove = false;
        bool shouldResize = false;
    };
    const std::vector<AttachedEntry> &attachedControls() const { return attachedControl; }
    // The entry of an attached control, or null.
    const AttachedEntry *entryOf(const SplitterControl *control) const;
    SplitterControl *minAttached() const { return minAttachedControl.get(); }
    SplitterControl *maxAttached() const { return maxAttachedControl.get(); }
    bool vertical() const { return isVertical; }
    bool initialized() const { return initializedSmartSplitter; }
    bool collapsedAtMin() const { return atMinLimit; }
    bool collapsedAtMax() const { return atMaxLimit; }
    bool concealed() const { return conceal; }
    bool debugMode() const { return Debug; }
    bool dragging() const { return mouseDownTriggered; }
    bool minLimitOffsetGiven() const { return minLimitOffsetPropSet; }
    int rangeMin() const { return proportionMin; }
    int rangeMax() const { return proportionMax; }
    double proportionWhenOpened() const { return proportionAtOpen; }

    struct Greys {
        Color light, medium, dark;
    };
    Greys normalGreys() const { return {colorLight, colorMedium, colorDark}; }
    Greys dimmedGreys() const { return {colorLightDisabled, colorMediumDisabled, colorDarkDisabled}; }
    bool darkBackground() const { return backgroundDark; }
    // Brightness of pixel (x, y) of a large dimple, x and y from 1 to 5.
    double dimpleBrightness(int x, int y, bool dimmed) const;

    SplitterControl &control() const { return self; }
    SplitterOwner &owner() const { return window; }

protected:
    int mouseDownX = 0;
    int mouseDownY = 0;
    int positionAtOpen = 0;
    int windowSizeAtOpen = 0;
    int windowSizeLast = 0;
    double proportionValue = 0.0;
    double proportionAtOpen = 0.0;
    int positionAtMouseDown = 0;
    bool mouseDownTriggered = false;
    bool minLimitOffsetPropSet = false;
    bool minLimitPropSet = false;

private:
    using DimpleTable = std::array<std::array<double, 6>, 6>; // [x][y]

    void initializeSmartSplitter();
    void fillDimpleTables();
    int suggestMinSizeControlShouldBeVisible(const SplitterControl &control) const;
    bool suggestWhetherControlShouldResize(const SplitterControl &control) const;
    int suggestOffsetSizeForControl(const SplitterControl &control) const;
    static bool controlCommonlyHasEmbeddedControls(const SplitterControl &control);
    void warningForControlNotAttached(const SplitterControl *control, const QString &methodName) const;
    bool warningIfNonAttached(const QString &methodName) const;
    void assignLimits();
    void assignCursor();
    void adjustAttachedControls(int distance, bool relayout);
    void adjustOne(const AttachedEntry &entry, int distance);
    void drawBar(QPainter &painter, int x, int y, bool active) const;
    void drawDimple(QPainter &painter, int x, int y, bool active) const;
    void refreshDebugCanvas(bool clearFirst);
    int indexOf(const SplitterControl *control) const;
    AttachedEntry *entryOrWarning(SplitterControl *control, const QString &methodName);
    bool isFartherOut(const SplitterControl &candidate, const SplitterControl *current, bool minSide) const;
    void updateProportion(int newPosition);

    // The bar's own axis: left and width of a vertical bar, top and height of a horizontal one.
    int pos(const SplitterControl &c) const { return isVertical ? c.left() : c.top(); }
    int size(const SplitterControl &c) const { return isVertical ? c.width() : c.height(); }
    int thickness() const { return size(self); }
    int windowExtent() const { return isVertical ? window.width() : window.height(); }
    void setBarPosition(int value);

    SplitterControl &self;
    SplitterOwner &window;

    bool isVertical = false;
    bool initializedSmartSplitter = false;
    bool initializingSmartSplitter = false;
    bool maxLimitPropSet = false;
    bool maxLimitOffsetPropSet = false;
    bool atMinLimit = false;
    bool atMaxLimit = false;
    bool conceal = false;
    bool Debug = false;
    int HandleType = 0;
    bool backgroundDark = false;
    Color colorLight, colorMedium, colorDark;
    Color colorLightDisabled, colorMediumDisabled, colorDarkDisabled;
    DimpleTable dimplePixelValue{};
    DimpleTable dimplePixelValueDisabled{};
    SplitterControlPtr minAttachedControl;
    SplitterControlPtr maxAttachedControl;
    int proportionMin = 0;
    int proportionMax = 0;
    SplitterControlPtr debugCanvas;
    std::vector<AttachedEntry> attachedControl;
};
