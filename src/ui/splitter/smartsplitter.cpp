// The bar's one-time set-up and the state every other file reads.
#include "ui/splitter/smartsplitter.h"

#include "ui/splitter/splittergreys.h"

#include <QStringList>
#include <algorithm>

namespace {

// Brightness of the large dimple's pixels in hundredths, five rows of five;
// −1 marks a pixel that is not drawn.
const char *const kDimpleRows[] = {
    "-1,49,9,48,-1", "48,2,22,29,56", "11,37,64,75,65", "57,64,100,100,83", "-1,75,96,84,-1"};
const char *const kDimpleRowsDisabled[] = {
    "-1,62,42,62,-1", "61,38,48,51,65", "44,57,71,76,72", "67,70,88,89,80", "-1,77,87,81,-1"};

// Turns five rows of text into a table indexed from 1. Field 8 gives x = 7 % 5 + 1 = 3 and y = 7 /
// 5 + 1 = 2, so its 22 becomes 0.22 times the factor. A -1 stays negative after scaling, which
// keeps it apart from real brightness values.
template<class Table>
void fillDimple(Table &table, const char *const (&rows)[5], double factor)
{
    QStringList fields;
    for (const char *row : rows)
        fields += QString::fromLatin1(row).split(QLatin1Char(','));
    for (int f = 1; f <= 25; ++f) {
        const int x = (f - 1) % 5 + 1;
        const int y = (f - 1) / 5 + 1;
        table[x][y] = fields.at(f - 1).toDouble() / 100.0 * factor;
    }
}

} // namespace

SmartSplitter::SmartSplitter(SplitterControl &selfControl, SplitterOwner &ownerWindow)
    : self(selfControl), window(ownerWindow)
{
}

void SmartSplitter::handleOpen()
{
    initializeSmartSplitter();
}

void SmartSplitter::initializeSmartSplitter()
{
    // The second flag stops set-up from starting again inside itself, for instance from the Open
    // handler.
    if (initializedSmartSplitter || initializingSmartSplitter)
        return;
    initializingSmartSplitter = true;
    // Settled first, because pos(), windowExtent() and thickness() all choose their axis by it. A
    // square bar counts as horizontal.
    isVertical = self.width() < self.height();

    // Taken before the offsets are clamped: a negative design value counts as given.
    maxLimitPropSet = MaxLimit != 0;
    minLimitPropSet = MinLimit != 0;
    maxLimitOffsetPropSet = MaxLimitOffset != 0;
    minLimitOffsetPropSet = MinLimitOffset != 0;

    positionAtOpen = pos(self);
    windowSizeAtOpen = windowExtent();
    windowSizeLast = windowSizeAtOpen;
    showWarningsDialogs = false;
    MaxLimitOffset = std::max(MaxLimitOffset, 0);
    MinLimitOffset = std::max(MinLimitOffset, 0);
    atMaxLimit = false;
    atMinLimit = false;
    doNotAttachEmbeddedControls = false;
    // Zero means not given, so the placeholder marks the limit as still to be derived.
    if (!minLimitPropSet)
        MinLimit = kLimitNotDerived;

    const SplitterControl *parent = self.parent();
    backgroundDark = window.frameKind() == SplitterOwner::kTexturedFrame
        && !(parent && parent->kind() == SplitterControlKind::TabPanel);
    using SplitterGreys::grey;
    colorLight = grey(backgroundDark ? 0.58 : 0.75);
    colorMedium = grey(backgroundDark ? 0.5 : 0.62);
    colorDark = grey(backgroundDark ? 0.42 : 0.55);
    colorLightDisabled = grey(backgroundDark ? 0.63 : 0.87);
    colorMediumDisabled = grey(backgroundDark ? 0.55 : 0.82);
    colorDarkDisabled = grey(backgroundDark ? 0.5 : 0.7);

    assignCursor();
    // Without a given limit the bar may go until its far edge meets the window's: 600 wide with an
    // 8 thick bar gives 592.
    if (!maxLimitPropSet)
        MaxLimit = windowExtent() - thickness();
    setHandleType(HandleType);
    fillDimpleTables();

    // The list is emptied before the Open event so that whatever the handler attaches is kept;
    // nearby controls are attached automatically only if it leaves the list empty.
    unAttachAllControls();
    if (events.Open)
        events.Open();
    if (attachedControl.empty())
        attachNearbyControls();
    // Limits follow attaching, and the proportion comes last because it is measured within the
    // range.
    assignLimits();
    updateProportion(pos(self));
    proportionAtOpen = proportionValue;

    // Set only at the end, so initialized() still answers false during the Open event.
    initializedSmartSplitter = true;
    initializingSmartSplitter = false;
}

void SmartSplitter::fillDimpleTables()
{
    const double factor = backgroundDark ? 1.0 : 1.1;
    fillDimple(dimplePixelValue, kDimpleRows, factor);
    fillDimple(dimplePixelValueDisabled, kDimpleRowsDisabled, factor);
}

double SmartSplitter::dimpleBrightness(int x, int y, bool dimmed) const
{
    // The tables end at index 5; beyond them the answer is negative, as for a pixel that is not
    // drawn.
    if (x < 0 || x > 5 || y < 0 || y > 5)
        return -1.0;
    return dimmed ? dimplePixelValueDisabled[x][y] : dimplePixelValue[x][y];
}

// The proportion of a position within the range; an empty range gives 0.
void SmartSplitter::updateProportion(int newPosition)
{
    if (proportionMax == proportionMin) {
        proportionValue = 0.0;
        return;
    }
    // In a range of 100 to 500, position 200 gives 0.25, and 600 gives 1.25, cut to 1. Converting
    // to double first avoids whole-number division.
    const double value = double(newPosition - proportionMin) / double(proportionMax - proportionMin);
    proportionValue = std::clamp(value, 0.0, 1.0);
}

int SmartSplitter::indexOf(const SplitterControl *control) const
{
    if (!control)
        return -1;
    for (size_t i = 0; i < attachedControl.size(); ++i)
        if (attachedControl[i].control.get() == control)
            return int(i);
    return -1;
}

const SmartSplitter::AttachedEntry *SmartSplitter::entryOf(const SplitterControl *control) const
{
    const int i = indexOf(control);
    // Points into the vector, so it must not be kept across attaching or detaching, which can move
    // the entries.
    return i < 0 ? nullptr : &attachedControl[size_t(i)];
}

// Moves the bar alone along its axis: limits, attached controls and the stored proportion are left
// to the caller.
void SmartSplitter::setBarPosition(int value)
{
    if (isVertical)
        self.setLeft(value);
    else
        self.setTop(value);
}
