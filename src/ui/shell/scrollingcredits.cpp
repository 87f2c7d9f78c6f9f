/*
 * Draws credits that climb through the widget with two pictures, faded at the top and bottom edges
 * when FadeText is set. Open builds the masks, sets the start position and loads the pictures, so
 * it has to run before they can show. Each timer tick lowers yPos and asks for a repaint;
 * paintEvent then starts the run over if it has ended and places everything relative to yPos.
 */
#include "ui/shell/scrollingcredits.h"

#include "core/globalhelpers.h"
#include "ui/shell/shellpictures.h"

#include <QPainter>
#include <cmath>

ScrollingCreditsCanvas::ScrollingCreditsCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void ScrollingCreditsCanvas::Open()
{
    // At least one pixel each way, since a QImage of no size is null and has no rows to write.
    const int w = qMax(1, width());
    const int h = qMax(1, height());
    mCmask = QImage(w, h, QImage::Format_Grayscale8);
    mCmask.fill(Qt::black);
    mAlphaMask = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    mAlphaMask.fill(Qt::black);
    for (int i = 0; i < kFadeRows; ++i) {
        // Row 0 gets grey 255 and so alpha 0 in the second mask; row 5 gets 204 and alpha 51. The
        // same values are mirrored from the bottom edge.
        const int grey = int(std::lround(255.0 * (1.0 - double(i) / 25.0)));
        for (int row : {i, h - 1 - i}) {
            if (row < 0 || row >= h)
                continue;
            memset(mCmask.scanLine(row), grey, size_t(w));
            // Black opaque, white transparent.
            auto *line = reinterpret_cast<QRgb *>(mAlphaMask.scanLine(row));
            for (int x = 0; x < w; ++x)
                line[x] = qPremultiply(qRgba(0, 0, 0, 255 - grey));
        }
    }
    // The run starts with its top at the lower edge, so the text enters from below.
    yPos = h;
    // Directly connected slots run here, before the two pictures are loaded.
    emit opened();
    FirstPic = GlobalModule::SetupMask(ShellPictures::Picture(QStringLiteral("CreditsDice.png")));
    SecondPic = GlobalModule::SetupMask(ShellPictures::Picture(QStringLiteral("CreditsQuill.png")));
}

int ScrollingCreditsCanvas::SurfaceLineHeight() const
{
    return QFontMetrics(font()).height();
}

double ScrollingCreditsCanvas::RunLength(int lineHeight) const
{
    const qsizetype n = Credits.split(u'\r').size();
    // 20 lines of 16 pixels give 25 * 16 = 400, so the run restarts once yPos is below -400.
    return double(lineHeight) * double(n + 5);
}

void ScrollingCreditsCanvas::RestartIfRunOut(int lineHeight)
{
    if (yPos < -RunLength(lineHeight))
        yPos = height();
}

QList<ScrollingCreditsCanvas::Line> ScrollingCreditsCanvas::FrameLines(int lineHeight) const
{
    QList<Line> lines;
    const QStringList texts = Credits.split(u'\r');
    for (int k = 1; k <= texts.size(); ++k) {
        const QString &text = texts[k - 1];
        const bool heading = text.startsWith(u'-');
        // The text is drawn by its baseline, hence k from 1: with yPos 100 and a line height of 16
        // the first line stands at 116.
        lines.append({heading ? text.mid(1) : text, heading, int(yPos + double(k) * lineHeight)});
    }
    return lines;
}

void ScrollingCreditsCanvas::drawFrame(QPainter &p, int lineHeight, bool withPictures)
{
    QFont f = p.font();
    f.setPointSize(EffectiveFontSize());
    p.setPen(FontColor.toQColor());
    for (const Line &line : FrameLines(lineHeight)) {
        f.setBold(line.bold);
        p.setFont(f);
        p.drawText(0, line.baseline, line.text);
    }
    if (!withPictures)
        return;
    const double T = RunLength(lineHeight);
    const int w2 = SecondPic.width();
    const int h2 = SecondPic.height();
    // Puts the second picture's lower edge at the end of the run, so it has just left the top when
    // the run restarts.
    const int top = int(T - h2 + yPos);
    if (FadeText) {
        if (!FirstPic.isNull())
            p.drawImage(int((width() - w2) / 4.0 * 3), top, FirstPic);
        if (!SecondPic.isNull())
            p.drawImage(int((width() - w2) / 4.0), top, SecondPic);
    } else {
        if (!FirstPic.isNull())
            p.drawImage(125, int(yPos + 75), FirstPic);
        if (!SecondPic.isNull())
            p.drawImage((width() - w2) / 2, top, SecondPic);
    }
}

void ScrollingCreditsCanvas::paintEvent(QPaintEvent *)
{
    const int h = SurfaceLineHeight();
    RestartIfRunOut(h);
    QPainter painter(this);
    if (!FadeText) {
        drawFrame(painter, h, true);
        return;
    }
    // The fade multiplies what is already drawn by the mask's alpha, so it needs a buffer holding
    // the credits alone; the widget's background stays out of it.
    QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    {
        QPainter p(&buffer);
        // A painter on an image does not take over the widget's font.
        p.setFont(font());
        drawFrame(p, h, true);
        // After a resize without a new Open the mask no longer fits, and the credits are drawn
        // without a fade.
        if (mAlphaMask.size() == buffer.size()) {
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, mAlphaMask);
        }
    }
    painter.drawImage(0, 0, buffer);
}

void ScrollingCreditsCanvas::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit pointerEntered();
}

void ScrollingCreditsCanvas::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

ScrollingCreditTimer::ScrollingCreditTimer(QObject *parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &ScrollingCreditTimer::Action);
}

void ScrollingCreditTimer::Action()
{
    if (!myCanvas)
        return;
    // The fractions add up in yPos while drawing cuts them to whole pixels, so the text moves one
    // pixel in about three ticks.
    myCanvas->yPos -= 1.0 / 3.0;
    myCanvas->update();
}
