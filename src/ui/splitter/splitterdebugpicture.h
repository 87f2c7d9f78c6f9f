#pragma once
// The marks of the splitter debug overlay, kept off screen: a picture and a
// mask as large as the screen, where black in the mask is opaque and white
// transparent. Bars frame themselves, their limit range and snap offsets on
// it, and every control they adjust; the overlay copies only the region that
// holds frames. Needs a GUI application for its labels' font.
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class SmartSplitter;
class SplitterControl;
class QPainter;

class SplitterDebugPicture
{
public:
    // pictureSize: the main screen's size; overlaySize: the overlay's current size.
    explicit SplitterDebugPicture(QSize pictureSize = QSize());

    bool debug = false; // in use by a bar in debug mode
    std::function<void()> repaint; // the overlay on screen shows the marks again

    void setOverlaySize(QSize size) { overlay = size; }
    void clearP();
    void markControl(const SplitterControl &control);
    void markSplitter(const SmartSplitter &bar, int minimum, int maximum, bool vertical);
    // Copies the marked region to the overlay, then clears the picture when the
    // overlay changed size since the last paint.
    void paint(QPainter &painter);

    // What the overlay shows, for tests and screenshots: the marks composed
    // over transparency, as large as the overlay.
    QImage composed() const;
    bool hasPicture() const { return !picture.isNull(); }
    QRect markedRegion() const;

    // Drawing primitives, public so their geometry can be checked.
    void drawBoxedString(const QString &text, int x, int y, int alignment);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int width, int height);
    void drawBox(const SplitterControl &control);
    void drawX(const SplitterControl &control);

private:
    bool createP(); // true when there is no picture afterwards
    QRect shownRegion() const;
    QImage composeRegion(const QRect &region) const;
    void fillBox(int x, int y, int width, int height, QColor colour, QColor maskGrey);

    QSize screenSize;
    QSize overlay;
    QImage picture;
    QImage mask;
    QColor currentColour;
    int lastWidth = 0;
    int lastHeight = 0;
    int boxHeight = 11;
    int minXdrawn = 0;
    int minYdrawn = 0;
    int maxXdrawn = 0;
    int maxYdrawn = 0;
    bool alreadyWarned = false;
};
