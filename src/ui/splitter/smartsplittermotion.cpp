// Where the bar may go and how it gets there: limits derived from the
// attached controls and the window, snap zones and collapse at both ends,
// the drag cycle, placing by position or proportion, and following a resize.
#include "ui/splitter/smartsplitter.h"

#include "core/prompts.h"
#include "platform/variant.h"
#include "ui/splitter/splitterdebugpicture.h"

#include <algorithm>

namespace {

// A real number, or the whole numbers 0 and 1 that stand for the two ends.
bool isProportionValue(const Variant &value)
{
    switch (value.type()) {
    case Variant::TypeDouble:
    case Variant::TypeSingle:
        return true;
    case Variant::TypeInteger:
    case Variant::TypeInt64:
        // A whole number such as 2 is rejected, while a real number is not checked for range;
        // moveDistance() clamps the resulting position.
        return value.toInt64() == 0 || value.toInt64() == 1;
    default:
        return false;
    }
}

} // namespace

void SmartSplitter::assignLimits()
{
    if (MinLimit == kLimitNotDerived)
        MinLimit = 0;
    if (minAttachedControl) {
        // At this limit the bar lies just outside the pane: for a pane starting at 0 and a bar 8
        // thick it is -8. The proportion range follows the pane even when the limit itself was set
        // explicitly.
        proportionMin = pos(*minAttachedControl) - thickness();
        if (!minLimitPropSet)
            MinLimit = proportionMin;
    }
    if (maxAttachedControl) {
        proportionMax = pos(*maxAttachedControl) + size(*maxAttachedControl);
        if (!maxLimitPropSet)
            MaxLimit = proportionMax;
    } else {
        // An underived maximum follows the window's growth since the last derivation.
        proportionMax = windowExtent() + MaxLimit - windowSizeLast;
        if (!maxLimitPropSet)
            MaxLimit = proportionMax;
    }
    // Must come after the maximum is derived, and makes the growth count once: from 800 to 900 a
    // maximum of 790 becomes 890, and a second call leaves it there.
    windowSizeLast = windowExtent();
}

void SmartSplitter::assignCursor()
{
    if (!view.setCursor)
        return;
    if (conceal || !self.enabled())
        view.setCursor(Cursor::Arrow);
    else
        view.setCursor(isVertical ? Cursor::SplitEastWest : Cursor::SplitNorthSouth);
}

void SmartSplitter::setMaxLimit(int value)
{
    initializeSmartSplitter();
    MaxLimit = value;
    // An attached control left here could replace the given value at the next assignLimits().
    maxAttachedControl.reset();
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimit(int value)
{
    initializeSmartSplitter();
    MinLimit = value;
    minAttachedControl.reset();
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(int value)
{
    initializeSmartSplitter();
    MaxLimitOffset = std::max(value, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(int value)
{
    initializeSmartSplitter();
    MinLimitOffset = std::max(value, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(const SplitterControl &control)
{
    initializeSmartSplitter();
    assignLimits();
    // Puts the stop at the control's far edge: with a minimum of -8 and a control from 10 to 60
    // the offset is 68, and -8 + 68 = 60.
    MinLimitOffset = pos(control) + size(control) - MinLimit;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(const SplitterControl &control)
{
    initializeSmartSplitter();
    assignLimits();
    // The thickness is included so that the bar's far edge, not its near one, stops at the
    // control.
    MaxLimitOffset = MaxLimit + thickness() - pos(control);
    refreshDebugCanvas(true);
}

// All moves of the bar end here. A re-layout may replace the distance by the one the proportion
// asks for, and keeps a collapsed bar at its limit even when that limit has moved.
void SmartSplitter::moveDistance(int distance, bool relayout)
{
    initializeSmartSplitter();
    if (MinLimit == kLimitNotDerived)
        MinLimit = 0;
    const int current = pos(self);
    if (relayout && StayProportional) {
        const double target = proportionMin + double(proportionMax - proportionMin) * proportionValue;
        distance = int(target - current);
    }
    int next = current + distance;

    // Half the offset is the snap point: with a minimum of 0 and an offset of 100, a target of 49
    // collapses to 0 and 50 goes to 100.
    const bool nearMin = next < MinLimit + MinLimitOffset / 2.0 || (relayout && atMinLimit);
    if (nearMin && !StopAtMinOffset) {
        atMinLimit = true;
        next = MinLimit;
    } else {
        atMinLimit = false;
        next = std::max(next, MinLimit + MinLimitOffset);
    }
    const bool nearMax = next > MaxLimit - MaxLimitOffset / 2.0 || (relayout && atMaxLimit);
    if (nearMax && !StopAtMaxOffset) {
        atMaxLimit = true;
        next = MaxLimit;
    } else {
        atMaxLimit = false;
        next = std::min(next, MaxLimit - MaxLimitOffset);
    }
    // The max clamp comes last and wins when the limits cross.
    next = std::min(std::max(next, MinLimit), MaxLimit);
    updateProportion(next);

    const int moved = next - current;
    // A re-layout continues without movement, because centring and visibility may have changed
    // with the limits or the window.
    if (moved == 0 && !relayout)
        return;
    setBarPosition(next);
    if (mouseDownTriggered && Debug && debugCanvas)
        debugCanvas->debugOverlay()->clearP();
    // With live drag disabled, the controls follow in handleMouseUp() or setPosition(); a
    // re-layout adjusts them at once but sends no Moved event.
    if (!DisableLiveDrag) {
        adjustAttachedControls(moved, relayout);
        if (events.Moved)
            events.Moved(moved);
    } else if (relayout) {
        adjustAttachedControls(moved, true);
    }
}

int SmartSplitter::position()
{
    initializeSmartSplitter();
    return pos(self);
}

double SmartSplitter::proportion()
{
    initializeSmartSplitter();
    return proportionValue;
}

void SmartSplitter::setPosition(int value)
{
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setPosition")))
        return;
    const int before = position();
    moveDistance(value - pos(self), false);
    // Uses the distance really travelled, not the one requested: from 100 to 700 with a maximum of
    // 600 the controls are adjusted by 500.
    if (DisableLiveDrag)
        adjustAttachedControls(position() - before, true);
    refreshDebugCanvas(true);
}

void SmartSplitter::resetPosition()
{
    initializeSmartSplitter();
    if (StayProportional) {
        setProportion(Variant(proportionAtOpen));
        return;
    }
    const bool keepsFarDistance = isVertical ? self.lockRight() : self.lockBottom();
    // Keeps the distance to the far edge: opened at 600 in a window of 800, the bar returns to 800
    // in a window of 1000.
    if (keepsFarDistance)
        setPosition(windowExtent() + positionAtOpen - windowSizeAtOpen);
    else
        setPosition(positionAtOpen);
}

void SmartSplitter::setProportion(const Variant &value)
{
    initializeSmartSplitter();
    if (warningIfNonAttached(QStringLiteral("setProportion")))
        return;
    if (!isProportionValue(value)) {
        if (showWarningsDialogs)
            Prompts::MsgBox_vl(QStringLiteral("The value type passed to the SmartSplitter '") + self.name()
                               + QStringLiteral("' method 'setProportion' is not a single or double.\n\n")
                               + QStringLiteral("Proportion must be referenced as a single or double - double is "
                                                "preferred as that is how it is referenced internally."));
        return;
    }
    proportionValue = value.toDouble();
    // A set flag would hold the bar at its limit during the re-layout, whatever the proportion
    // says.
    atMinLimit = false;
    atMaxLimit = false;
    const bool wasProportional = StayProportional;
    // moveDistance() reads the proportion only while this is on, so it is switched on for one
    // re-layout and then restored.
    StayProportional = true;
    behave();
    StayProportional = wasProportional;
    refreshDebugCanvas(true);
}

void SmartSplitter::behave()
{
    initializeSmartSplitter();
    // The limits must be derived first, since the move clamps against them.
    assignLimits();
    moveDistance(0, true);
    refreshDebugCanvas(false);
}

void SmartSplitter::setConceal(bool value)
{
    initializeSmartSplitter();
    conceal = value;
    if (view.redraw)
        view.redraw();
}

bool SmartSplitter::handleMouseDown(int x, int y)
{
    if (conceal)
        return false;
    // Limits are derived once per drag; the drag steps reuse them.
    assignLimits();
    mouseDownTriggered = true;
    mouseDownX = x;
    mouseDownY = y;
    positionAtMouseDown = pos(self);
    refreshDebugCanvas(true);
    if (events.MouseDown)
        events.MouseDown(x, y);
    return true;
}

void SmartSplitter::handleMouseDrag(int x, int y)
{
    // The coordinates must be relative to the bar, because the difference is added to its current
    // position: grabbed at 3 and dragged to 10, it moves by 7, after which the pointer is at 3
    // again.
    moveDistance(isVertical ? x - mouseDownX : y - mouseDownY, false);
    if (debugCanvas)
        debugCanvas->debugOverlay()->markSplitter(*this, MinLimit, MaxLimit, isVertical);
    if (events.MouseDrag)
        events.MouseDrag(x, y);
}

void SmartSplitter::handleMouseUp(int x, int y)
{
    if (DisableLiveDrag) {
        // The whole distance since the button went down is applied in one step.
        const int net = pos(self) - positionAtMouseDown;
        adjustAttachedControls(net, false);
        if (events.Moved)
            events.Moved(net);
    }
    // Cleared before the redraw, or drawHandle() would still paint the drag frame.
    mouseDownTriggered = false;
    if (DisableLiveDrag && view.redrawWindow)
        view.redrawWindow();
    refreshDebugCanvas(true);
    if (events.MouseUp)
        events.MouseUp(x, y);
}

void SmartSplitter::handleMouseEnter()
{
    assignCursor();
    if (events.MouseEnter)
        events.MouseEnter();
}

void SmartSplitter::handleClose()
{
    // References to the controls are dropped before the Close event, so its handler finds nothing
    // attached.
    unAttachAllControls();
    debugCanvas.reset();
    if (events.Close)
        events.Close();
}
