// Forming the set of controls a bar acts on: the controls along its long
// sides, single controls a window adds, the controls inside attached
// containers, and the per-control flags.
#include "ui/splitter/smartsplitter.h"

#include "core/prompts.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Edges closer than this count as touching; a distance of exactly 5 does not.
constexpr int kTolerance = 5;

// Three ways to overlap: the control starts beside the bar, ends beside it, or runs past both of
// its ends. The third test is needed because a control longer than the bar has neither end within
// it. For a bar from 100 to 300, a control starting at 304 still counts and one starting at 305
// does not.
bool spansOverlap(int barStart, int barLength, int start, int length)
{
    const int barEnd = barStart + barLength;
    const int end = start + length;
    return (barStart - kTolerance < start && start < barEnd + kTolerance)
        || (barStart - kTolerance < end && end < barEnd + kTolerance)
        || (start - kTolerance < barStart && barEnd < end + kTolerance);
}

// The first test is for a control before the bar, the second for one after it. With a bar at 200
// that is 8 thick, a control ending at 196 touches (distance 4), while one starting at 213 does
// not (distance 5 from the bar's far edge at 208).
bool facesBar(int barStart, int barLength, int start, int length)
{
    return std::abs(barStart - start - length) < kTolerance
        || std::abs(barStart + barLength - start) < kTolerance;
}

bool isPanel(const SplitterControl *control)
{
    return control
        && (control->kind() == SplitterControlKind::TabPanel || control->kind() == SplitterControlKind::PagePanel);
}

} // namespace

// Considers only controls with the same parent as the bar; the contents of containers come in
// through the recursion in attach(). A second call reports each touching control as already
// attached when warnings are on.
void SmartSplitter::attachNearbyControls()
{
    initializeSmartSplitter();
    const SplitterControl *barParent = self.parent();
    const bool onPanel = isPanel(barParent);
    const auto candidates = window.controls();
    for (const SplitterControlPtr &c : candidates) {
        if (!c || !c->isRectControl() || c->parent() != barParent)
            continue;
        // Controls with different panel indexes share one parent and may have the same
        // coordinates, so geometry alone cannot tell them apart.
        if (onPanel && c->panelIndex() != self.panelIndex())
            continue;
        const bool touches = isVertical
            ? spansOverlap(self.top(), self.height(), c->top(), c->height())
                && facesBar(self.left(), self.width(), c->left(), c->width())
            : spansOverlap(self.left(), self.width(), c->left(), c->width())
                && facesBar(self.top(), self.height(), c->top(), c->height());
        if (touches)
            attach(c);
    }
}

// Decides the side, the resize and move flags and the minimum visible size once, from the
// positions at this moment, so the bar and the control must already be in place. Null, the bar
// itself and lines are ignored silently.
void SmartSplitter::attach(const SplitterControlPtr &control)
{
    initializeSmartSplitter();
    if (!control || control.get() == &self || control->kind() == SplitterControlKind::Line)
        return;
    // A control counts as embedded only if its parent is already in the list, so attaching the
    // child before its container gives it different flags.
    bool embedded = false;
    for (const AttachedEntry &entry : attachedControl) {
        if (entry.control.get() == control->parent())
            embedded = true;
        if (entry.control == control) {
            if (showWarningsDialogs)
                Prompts::MsgBox_vl(QStringLiteral("The control '") + control->name()
                                   + QStringLiteral("' is already attached to smartSplitter '") + self.name()
                                   + QStringLiteral("'.   This attach request will be ignored."));
            return;
        }
    }

    AttachedEntry entry;
    entry.control = control;
    // A control that is hidden now stays hidden in later adjustments, until
    // setAttachedControlNormallyVisible() changes this flag.
    entry.normallyVisible = control->visible();
    entry.minSizeVisible = suggestMinSizeControlShouldBeVisible(*control);
    // Compares near edges only; a control starting exactly at the bar's position belongs to the
    // max side.
    entry.behind = pos(*control) < pos(self);
    if (entry.behind) {
        entry.shouldResize = suggestWhetherControlShouldResize(*control);
        if (embedded) {
            // A control inside a container follows the bar only when it reaches the container's far edge.
            const SplitterControl &parent = *control->parent();
            // In a container from 0 to 200, a control at 10 with size 187 ends 3 short of the edge
            // and may resize; with size 180 it ends 10 short and keeps its size.
            const bool reachesFarEdge = std::abs(pos(parent) + size(parent) - pos(*control) - size(*control)) < kTolerance;
            entry.shouldResize = entry.shouldResize && reachesFarEdge;
        }
    } else if (!embedded) {
        // Moving and resizing together keep the far edge still: when the bar moves by 10, a
        // control at 208 with size 100 becomes 218 with size 90, ending at 308 both times. An
        // embedded control on this side gets neither flag.
        entry.shouldMove = true;
        entry.shouldResize = suggestWhetherControlShouldResize(*control);
    }
    // The entry must be in the list before the recursion below, where the inner controls look for
    // their parent.
    attachedControl.push_back(entry);
    if (entry.behind) {
        setMinAttachedControl(control, true);
        // The offset only grows here: suggestions of 40 and then 25 leave 40. An offset set
        // explicitly is left alone.
        if (!minLimitOffsetPropSet)
            MinLimitOffset = std::max(MinLimitOffset, suggestOffsetSizeForControl(*control));
    } else {
        setMaxAttachedControl(control, true);
        if (!maxLimitOffsetPropSet)
            MaxLimitOffset = std::max(MaxLimitOffset, suggestOffsetSizeForControl(*control));
    }

    if (doNotAttachEmbeddedControls || !controlCommonlyHasEmbeddedControls(*control))
        return;
    // Containers inside this container are handled by the same call, so the recursion reaches
    // every nested level that commonly has embedded controls.
    const auto inner = window.controls();
    for (const SplitterControlPtr &c : inner)
        if (c && c->isRectControl() && c->parent() == control.get())
            attach(c);
}

// Farther out: a smaller near edge on the min side, a larger far edge on the max side.
bool SmartSplitter::isFartherOut(const SplitterControl &candidate, const SplitterControl *current, bool minSide) const
{
    // With no current control any candidate wins. The comparisons below are strict, so on a tie
    // the control attached first stays.
    if (!current)
        return true;
    if (minSide)
        return pos(candidate) < pos(*current);
    return pos(candidate) + size(candidate) > pos(*current) + size(*current);
}

// Without onlyIfFarther the control is taken as it is, even if it is nearer, and null clears it;
// assignLimits() then lets the maximum follow the window instead. With onlyIfFarther null is
// ignored.
void SmartSplitter::setMaxAttachedControl(const SplitterControlPtr &control, bool onlyIfFarther)
{
    initializeSmartSplitter();
    if (!onlyIfFarther)
        maxAttachedControl = control;
    else if (control && isFartherOut(*control, maxAttachedControl.get(), false))
        maxAttachedControl = control;
    refreshDebugCanvas(true);
}

// Works like its max counterpart, but after clearing with null the minimum limit simply keeps its
// last value, because it does not depend on the window's extent.
void SmartSplitter::setMinAttachedControl(const SplitterControlPtr &control, bool onlyIfFarther)
{
    initializeSmartSplitter();
    if (!onlyIfFarther)
        minAttachedControl = control;
    else if (control && isFartherOut(*control, minAttachedControl.get(), true))
        minAttachedControl = control;
    refreshDebugCanvas(true);
}

void SmartSplitter::unAttach(SplitterControl *control, bool noWarning)
{
    const int i = indexOf(control);
    if (i < 0) {
        if (!noWarning)
            warningForControlNotAttached(control, QStringLiteral("unAttach"));
        return;
    }
    attachedControl.erase(attachedControl.begin() + i);
    if (!controlCommonlyHasEmbeddedControls(*control))
        return;
    const auto inner = window.controls();
    // Inner controls are removed without a warning, since some may never have been attached or may
    // have been detached singly.
    for (const SplitterControlPtr &c : inner)
        if (c && c->isRectControl() && c->parent() == control)
            unAttach(c.get(), true);
}

// The numeric limits keep their last values; only the references to controls are dropped.
void SmartSplitter::unAttachAllControls()
{
    attachedControl.clear();
    minAttachedControl.reset();
    maxAttachedControl.reset();
}

// The result points into the vector, so it must not be kept across an attach or unAttach, which
// can move or remove entries.
SmartSplitter::AttachedEntry *SmartSplitter::entryOrWarning(SplitterControl *control, const QString &methodName)
{
    const int i = indexOf(control);
    if (i < 0) {
        warningForControlNotAttached(control, methodName);
        return nullptr;
    }
    return &attachedControl[size_t(i)];
}

void SmartSplitter::setAttachedControlMinSizeVisible(SplitterControl *control, int size)
{
    if (AttachedEntry *entry = entryOrWarning(control, QStringLiteral("setAttachedControlMinSizeVisible")))
        entry->minSizeVisible = size;
}

void SmartSplitter::setAttachedControlShouldResize(SplitterControl *control, bool value)
{
    AttachedEntry *entry = entryOrWarning(control, QStringLiteral("setAttachedControlShouldResize"));
    if (!entry)
        return;
    entry->shouldResize = value;
    // adjustOne() tests centring first and would ignore the resize flag, so switching one on
    // switches the other off. Switching one off does not bring the other back.
    if (value)
        entry->shouldCenter = false;
}

void SmartSplitter::setAttachedControlShouldMove(SplitterControl *control, bool value)
{
    if (AttachedEntry *entry = entryOrWarning(control, QStringLiteral("setAttachedControlShouldMove")))
        entry->shouldMove = value;
}

void SmartSplitter::setAttachedControlShouldCenter(SplitterControl *control, bool value)
{
    AttachedEntry *entry = entryOrWarning(control, QStringLiteral("setAttachedControlShouldCenter"));
    if (!entry)
        return;
    entry->shouldCenter = value;
    if (value)
        entry->shouldResize = false;
    // Centring is computed from the limits, so they must be current. A distance of 0 leaves moving
    // and resizing controls in place but still places centred ones: with a minimum of 0 and an 8
    // thick bar at 200, a control of size 50 before the bar goes to 104 - 25 = 79.
    assignLimits();
    adjustAttachedControls(0, false);
}

void SmartSplitter::setAttachedControlNormallyVisible(SplitterControl *control, bool value)
{
    // Takes effect at the next adjustment; nothing is shown or hidden here.
    if (AttachedEntry *entry = entryOrWarning(control, QStringLiteral("setAttachedControlNormallyVisible")))
        entry->normallyVisible = value;
}

void SmartSplitter::warningForControlNotAttached(const SplitterControl *control, const QString &methodName) const
{
    if (!showWarningsDialogs)
        return;
    if (!control) {
        Prompts::MsgBox_vl(QStringLiteral("The control passed to the SmartSplitter '") + self.name()
                           + QStringLiteral("' method '") + methodName + QStringLiteral("' is NIL.\n\n")
                           + QStringLiteral("Don't go calling this method with nonexistent controls!"));
        return;
    }
    Prompts::MsgBox_vl(QStringLiteral("The control '") + control->name()
                       + QStringLiteral("' passed to the SmartSplitter '") + self.name() + QStringLiteral("' method '")
                       + methodName + QStringLiteral("' has not been attached.\n\n")
                       + QStringLiteral("Control must be attached BEFORE calling this method."));
}

// Returns true for an empty list even when the dialogs are off, so the callers give up either way.
bool SmartSplitter::warningIfNonAttached(const QString &methodName) const
{
    if (!attachedControl.empty())
        return false;
    if (showWarningsDialogs)
        Prompts::MsgBox_vl(QStringLiteral("SmartSplitter '") + self.name() + QStringLiteral("' method '") + methodName
                           + QStringLiteral("' WARNING:\n\n")
                           + QStringLiteral("All controls should be attached BEFORE calling this method.   Call will be ignored."));
    return true;
}
