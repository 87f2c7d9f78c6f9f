// Bringing the attached controls into line after the bar moved. Sizes and
// positions change relative to their current values, also while a control
// is hidden with a zero or negative size, so that a bar moved out and back
// restores every control exactly. A property is written only when it
// changes: a drag step that leaves a control alone does not redraw it.
#include "ui/splitter/smartsplitter.h"

#include "ui/splitter/splitterdebugpicture.h"

namespace {

bool sticksOutOf(const SplitterControl &c, const SplitterControl &parent)
{
    return c.left() < parent.left() || c.left() + c.width() > parent.left() + parent.width()
        || c.top() < parent.top() || c.top() + c.height() > parent.top() + parent.height();
}

} // namespace

void SmartSplitter::adjustAttachedControls(int distance, bool relayout)
{
    // Copies of the pointers: a debug overlay or a window may change the list meanwhile.
    const std::vector<AttachedEntry> entries = attachedControl;
    for (const AttachedEntry &entry : entries)
        if (entry.control)
            adjustOne(entry, distance);
    if (relayout)
        return;
    // Bars of the same orientation re-derive their limits from the panes just moved;
    // their behave() is a re-layout, so this goes one level deep only.
    for (const AttachedEntry &entry : entries)
        if (entry.control)
            if (SmartSplitter *other = entry.control->splitterBar(); other && other != this)
                if ((other->control().width() < other->control().height()) == isVertical)
                    other->behave();
}

void SmartSplitter::adjustOne(const AttachedEntry &entry, int distance)
{
    SplitterControl &c = *entry.control;
    const int barPosition = pos(self);
    const int barThickness = thickness();
    const int oldPosition = pos(c);
    const int oldSize = size(c);
    int newPosition = oldPosition;
    int newSize = oldSize;
    if (entry.shouldCenter) {
        const double centre = entry.behind
            ? MinLimit + barThickness / 2.0 + (barPosition - MinLimit) / 2.0
            : (barPosition + barThickness) + (MaxLimit - barPosition - barThickness) / 2.0;
        newPosition = int(centre - oldSize / 2.0);
    } else {
        if (entry.shouldMove)
            newPosition += distance;
        if (entry.shouldResize)
            newSize += entry.behind ? distance : -distance;
    }

    if (newSize < 1 && c.visible())
        c.setVisible(false);
    if (newSize != oldSize)
        isVertical ? c.setWidth(newSize) : c.setHeight(newSize);
    if (newPosition != oldPosition)
        isVertical ? c.setLeft(newPosition) : c.setTop(newPosition);

    bool showable = newSize >= 1 && newSize >= entry.minSizeVisible;
    if (!entry.shouldMove && !entry.shouldResize) {
        // A fixed control under the bar; the margin is wider across a horizontal bar.
        const int margin = isVertical ? 1 : 2;
        const bool covered = entry.behind ? newPosition + newSize > barPosition + margin
                                          : newPosition < barPosition + barThickness - margin;
        if (covered)
            showable = false;
    }
    if (!c.splitterBar() && c.parent() && sticksOutOf(c, *c.parent()))
        showable = false;

    if (showable) {
        if (!c.visible() && entry.normallyVisible)
            c.setVisible(true);
    } else if (c.visible()) {
        c.setVisible(false);
    }
    if (debugCanvas)
        debugCanvas->debugOverlay()->markControl(c);
}
