// The width of the longest line, which sets the horizontal scroll range. A
// line too long to measure within a turn of the event loop before anything
// has cut it into segments is measured in pieces from the event loop; its
// width is first told from the share measured at once, and told again when
// all of it is measured and when its colouring gives it its real widths.
#include "editor/widgets/codeeditfield.h"

#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/paintercanvas.h"
#include "editor/textline.h"
#include "platform/idlework.h"

#include <QTimer>
#include <cmath>

namespace {

// Characters measured at once: a few milliseconds' worth.
constexpr int kMeasuredAtOnce = 64 * 1024;

} // namespace

void CodeEditField::maxLineLengthChanged(int line)
{
    if (line < 0 || !mLines)
        return;
    const TextLinePtr textLine = mLines->getLine(line);
    if (!textLine)
        return;
    if (std::abs(textLine->length() - mLastLongestLineLength) < 2)
        return;
    mLastLongestLineLength = textLine->length();
    measureLongest(textLine);
}

void CodeEditField::measureLongest(const TextLinePtr &textLine)
{
    if (!textLine->unparsedLongLine()) {
        mLongestInPieces.reset();
        takeLongestWidth(float(textLine->TextWidth(*TextStorage(), tmpPicture(), mDisplayInvisibleCharacters, -1)));
        return;
    }
    GapBuffer &storage = *TextStorage();
    PainterCanvas &g = tmpPicture();
    if (textLine->measurePlainPiece(storage, g, mDisplayInvisibleCharacters, kMeasuredAtOnce)) {
        mLongestInPieces.reset();
        takeLongestWidth(float(textLine->TextWidth(storage, g, mDisplayInvisibleCharacters, -1)));
        return;
    }
    // Until the rest is measured, the line is as wide as its measured share
    // says, in proportion.
    const int share = std::min(kMeasuredAtOnce, textLine->length());
    const double measured = textLine->TextWidth(storage, g, mDisplayInvisibleCharacters, share);
    takeLongestWidth(float(measured * textLine->length() / std::max(share, 1)));
    mLongestInPieces = textLine;
    if (!mLongestTimer) {
        mLongestTimer = new QTimer(this);
        mLongestTimer->setInterval(0);
        // It measures the field's own text, which has every key already.
        IdleWork::WatchQuiet(mLongestTimer);
        connect(mLongestTimer, &QTimer::timeout, this, [this] { measureLongestPiece(); });
    }
    mLongestTimer->start();
}

void CodeEditField::measureLongestPiece()
{
    const TextLinePtr line = mLongestInPieces.lock();
    // The text changed since: the line table names the longest line anew.
    if (!line || !mLines || mLines->getLongestLine() != line) {
        mLongestTimer->stop();
        mLongestInPieces.reset();
        return;
    }
    GapBuffer &storage = *TextStorage();
    PainterCanvas &g = tmpPicture();
    if (line->unparsedLongLine() && !line->measurePlainPiece(storage, g, mDisplayInvisibleCharacters, kMeasuredAtOnce))
        return;
    mLongestTimer->stop();
    takeLongestWidth(float(line->TextWidth(storage, g, mDisplayInvisibleCharacters, -1)));
    // Measured from its characters: its colouring gives it its real widths.
    if (!line->unparsedLongLine())
        mLongestInPieces.reset();
}

void CodeEditField::longestLineColoured(int line)
{
    if (mLongestInPieces.expired())
        return;
    const TextLinePtr textLine = mLines ? mLines->getLine(line) : nullptr;
    if (!textLine || mLongestInPieces.lock() != textLine || textLine->unparsedLongLine())
        return;
    mLongestInPieces.reset();
    takeLongestWidth(float(textLine->TextWidth(*TextStorage(), tmpPicture(), mDisplayInvisibleCharacters, -1)));
}

void CodeEditField::takeLongestWidth(float width)
{
    if (width == mLastLongestLinePixels)
        return;
    mLastLongestLinePixels = width;
    if (MaxLineLengthChanged)
        MaxLineLengthChanged(width);
    CalculateMaxHorizontalSB();
}
