// Sizes and flags the bar suggests for a control by its kind, so that panes
// of lists, fields and panels behave sensibly without per-window settings.
#include "ui/splitter/smartsplitter.h"

using Kind = SplitterControlKind;

namespace {

bool isOneOf(Kind kind, std::initializer_list<Kind> kinds)
{
    for (Kind k : kinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

// The first match wins. Some kinds have a rule for vertical bars only: a check box gives 18 there,
// but falls through to 2 for a horizontal bar.
int SmartSplitter::suggestMinSizeControlShouldBeVisible(const SplitterControl &control) const
{
    const Kind kind = control.kind();
    if (kind == Kind::ListBox)
        return 20;
    if (isVertical && isOneOf(kind, {Kind::CheckBox, Kind::RadioButton, Kind::PopupMenu}))
        return 18;
    if (isVertical && kind == Kind::EditField)
        return 20;
    if (isOneOf(kind, {Kind::GroupBox, Kind::PagePanel, Kind::TabPanel}))
        return 28;
    return 2;
}

bool SmartSplitter::suggestWhetherControlShouldResize(const SplitterControl &control) const
{
    // For a bar widget this call makes that bar's model if it has none yet.
    if (const SmartSplitter *bar = control.splitterBar()) {
        // A bar parallel to this one moves with its pane rather than stretching.
        const bool otherVertical = bar->control().width() < bar->control().height();
        // A bar 8 wide and 300 high counts as vertical, a square one as horizontal. A crossing bar
        // goes on to the rules below, where the kind Canvas makes it resize.
        if (otherVertical == isVertical)
            return false;
    }
    // Locks on both edges along the bar's axis come before the kind, so even a push button then
    // resizes; one lock alone decides nothing.
    if (isVertical ? (control.lockLeft() && control.lockRight()) : (control.lockTop() && control.lockBottom()))
        return true;
    const Kind kind = control.kind();
    if (isOneOf(kind, {Kind::Separator, Kind::Rectangle, Kind::Placard, Kind::ImageWell, Kind::Canvas, Kind::ListBox}))
        return true;
    // A single-line field can stretch in width but not in height.
    if (kind == Kind::EditField && (isVertical || control.multiline()))
        return true;
    if (kind == Kind::StaticText && !isVertical && control.multiline())
        return true;
    if (kind == Kind::PopupMenu && isVertical)
        return true;
    return isOneOf(kind, {Kind::GroupBox, Kind::PagePanel, Kind::TabPanel});
}

int SmartSplitter::suggestOffsetSizeForControl(const SplitterControl &control) const
{
    const Kind kind = control.kind();
    if (kind == Kind::TabPanel)
        return 140;
    if (isOneOf(kind, {Kind::GroupBox, Kind::PagePanel}))
        return 100;
    // A list without a horizontal scroll bar has no rule for a horizontal bar and ends at the 30
    // below.
    if (kind == Kind::ListBox) {
        if (isVertical)
            return 86;
        if (control.hasHorizontalScrollBar())
            return 66;
    }
    if (kind == Kind::EditField) {
        if (isVertical)
            return control.hasVerticalScrollBar() ? 80 : 60;
        if (control.multiline() && control.hasHorizontalScrollBar())
            return 46;
    }
    if (isVertical && isOneOf(kind, {Kind::CheckBox, Kind::RadioButton}))
        return 60;
    if (isVertical && isOneOf(kind, {Kind::PopupMenu, Kind::StaticText}))
        return 40;
    return 30;
}

// Goes by kind alone and does not look for actual children; edit fields and lists count too.
bool SmartSplitter::controlCommonlyHasEmbeddedControls(const SplitterControl &control)
{
    return isOneOf(control.kind(), {Kind::TabPanel, Kind::PagePanel, Kind::GroupBox, Kind::Canvas, Kind::Rectangle,
                                    Kind::EditField, Kind::ListBox});
}
