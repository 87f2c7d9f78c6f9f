#pragma once
// A text of credits that rises through its area, fading in at the bottom
// edge and out at the top, followed by up to two pictures; and the timer
// that moves it a third of a pixel per tick. The splash and About window is
// its host.
#include "platform/color.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class ScrollingCreditTimer;

class ScrollingCreditsCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeRows = 26;

    explicit ScrollingCreditsCanvas(QWidget *parent = nullptr);

    // Lines separated by carriage returns; a line beginning with "-" is a
    // heading, drawn bold without the dash.
    QString Credits;
    Color FontColor;
    ScrollingCreditTimer *myTimer = nullptr;
    // Below 9 (0 included) the text is drawn at 12 points.
    qint32 FontSize = 0;
    double yPos = 0;
    bool FadeText = true;
    QImage FirstPic;
    QImage SecondPic;

    // The fade mask: grey rows from white at each edge to black 25 rows in.
    const QImage &cmask() const { return mCmask; }

    // What one frame draws: each line's text, weight and baseline.
    struct Line {
        QString text;
        bool bold;
        int baseline;
    };
    QList<Line> FrameLines(int lineHeight) const;
    int EffectiveFontSize() const { return FontSize < 9 ? 12 : FontSize; }
    // The run's length: the text plus five lines for the pictures.
    double RunLength(int lineHeight) const;
    // Starts the text again below the area once it has run out.
    void RestartIfRunOut(int lineHeight);
    // The line height of the surface, before any text size is set.
    int SurfaceLineHeight() const;

    // Builds the mask, places the text below the area and loads the pictures.
    void Open();

signals:
    // Raised in the middle of Open: the host links the timer here.
    void opened();
    void pointerEntered();
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void drawFrame(QPainter &p, int lineHeight, bool withPictures);
    QImage mCmask;
    QImage mAlphaMask;
};

// Moves its canvas up by a third of a pixel per tick and asks it to repaint.
class ScrollingCreditTimer : public QTimer
{
    Q_OBJECT
public:
    explicit ScrollingCreditTimer(QObject *parent = nullptr);
    ScrollingCreditsCanvas *myCanvas = nullptr;
    void Action();
};
