/*
 * Draws a participant's mark in two steps: shape makes an opaque black silhouette on a transparent
 * ground, and Dot floods it with the colour while keeping its alpha. Finished images stay in a
 * static table keyed by colour and both flags.
 */
#include "ui/chat/participantdot.h"

#include <QHash>
#include <QPainter>

static void initChatResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, hence this function outside
    // ParticipantDot.
    Q_INIT_RESOURCE(chatpictures);
}

namespace ParticipantDot {

namespace {

// Opaque where the shape is; the rest stays transparent.
QImage shape(bool isGM, bool dedicated)
{
    QImage alpha(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    QPainter p(&alpha);
    if (isGM) {
        const QImage star = StarMask().convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < qMin(kSize, star.height()); ++y)
            for (int x = 0; x < qMin(kSize, star.width()); ++x)
                if (qGray(star.pixel(x, y)) < 128)
                    alpha.setPixelColor(x, y, Qt::black);
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(0, 0, kSize, kSize));
    }
    if (dedicated) {
        // Clear mode erases whatever the pen covers, so the pen's colour has no effect; SourceIn
        // in Dot then leaves the slash transparent.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(0, 0, kSize, kSize);
    }
    return alpha;
}

} // namespace

const QImage &StarMask()
{
    static const QImage star = [] {
        initChatResources();
        return QImage(QStringLiteral(":/chat/StarMask.png"));
    }();
    return star;
}

QImage Dot(Color colour, bool isGM, bool dedicated)
{
    static QHash<quint64, QImage> made;
    // The colour sits above two flag bits: red 1, green 0, blue 0 with isGM alone gives 65536 * 4
    // + 2 = 262146.
    const quint64 key = (quint64(colour.red()) << 16 | quint64(colour.green()) << 8 | quint64(colour.blue())) << 2
                        | (isGM ? 2 : 0) | (dedicated ? 1 : 0);
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    QImage dot = shape(isGM, dedicated);
    QPainter p(&dot);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(dot.rect(), QColor(colour.red(), colour.green(), colour.blue()));
    p.end();
    made.insert(key, dot);
    return dot;
}

} // namespace ParticipantDot
