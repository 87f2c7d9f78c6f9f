/*
 * Loads pictures from the program's resources and shapes them with grey masks turned into alpha.
 * Picture registers the resources before it loads and keeps what it opened in a cache. ApplyMask
 * works on a copy, so the cached pictures stay as they were loaded.
 */
#include "ui/controls/controlpictures.h"

#include <QColor>
#include <QHash>
#include <QPainter>

// Static libraries drop unreferenced resource initialisers: registered here,
// outside any namespace, as the resource's own initialiser is declared there.
static bool registerControlPictures()
{
    Q_INIT_RESOURCE(controlpictures);
    return true;
}

static void initResources()
{
    static const bool done = registerControlPictures();
    Q_UNUSED(done);
}

namespace ControlPictures {

QImage Picture(const QString &baseName)
{
    initResources();
    static QHash<QString, QImage> opened;
    auto found = opened.constFind(baseName);
    if (found != opened.constEnd())
        return *found;
    QImage picture(QStringLiteral(":/controls/") + baseName + QStringLiteral(".png"));
    if (!picture.isNull())
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A missing picture is kept too, as a null image, so it is not looked for again.
    opened.insert(baseName, picture);
    return picture;
}

QImage ApplyMask(const QImage &picture, const QImage &mask)
{
    if (picture.isNull())
        return picture;
    // Without premultiplied colours the alpha can change alone; the conversion at the end
    // multiplies them again.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // A mask grey of 100 gives 155, which turns a pixel's alpha of 128 into 155 * 128 /
            // 255 = 77. A null mask has no width, so the whole picture becomes transparent.
            const int alpha = (x < mask.width() && y < mask.height()) ? 255 - qGray(mask.pixel(x, y)) : 0;
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha * qAlpha(row[x]) / 255);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Masked(const QString &pictureName, const QString &maskName)
{
    return ApplyMask(Picture(pictureName), Picture(maskName));
}

QImage FilledThroughMask(const QString &maskName, const QColor &fill, int width, int height)
{
    QImage plain(width, height, QImage::Format_ARGB32_Premultiplied);
    plain.fill(fill);
    return ApplyMask(plain, Picture(maskName));
}

} // namespace ControlPictures
