/*
 * Shades colours, compares text beginnings and supplies the editor's pictures. EditorPicture()
 * loads a picture from the built-in resources at its first request and answers later ones from a
 * cache; loadMaskedPicture() works on an image the caller already has.
 */
#include "editor/editfieldglobals.h"

#include <QHash>
#include <algorithm>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initEditorPictures()
{
    Q_INIT_RESOURCE(editorpictures);
}

namespace EditFieldGlobals {

Color DarkerColor(Color color, int step)
{
    // Each channel stops at 0 by itself: 20 lowered by 30 gives 0, so the hue can shift near
    // black.
    return Color(std::max(color.red() - step, 0), std::max(color.green() - step, 0), std::max(color.blue() - step, 0));
}

Color LighterColor(Color color, int step)
{
    return Color(std::min(color.red() + step, 255), std::min(color.green() + step, 255),
                 std::min(color.blue() + step, 255));
}

int LongestCommonPrefixIndex(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    // Counts UTF-16 units, not characters; the plain comparison first spares equal units the case
    // folding.
    while (i < n && (a[i] == b[i] || a[i].toCaseFolded() == b[i].toCaseFolded()))
        ++i;
    return int(i);
}

QImage loadMaskedPicture(const QImage &source)
{
    if (source.isNull())
        return {};
    // A source 32 wide gives a picture 16 wide, with the mask for column x at x + 16. In an odd
    // width above 1 the last column is not read.
    const int w = source.width() / 2;
    QImage out(std::max(w, 1), source.height(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            // The mask's grey is inverted into alpha: black 0 becomes 255, opaque, and white 255
            // becomes 0.
            const int cover = x + w < source.width() ? 255 - qGray(source.pixel(x + w, y)) : 255;
            out.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), cover));
        }
    }
    return out;
}

QImage EditorPicture(const QString &baseName)
{
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(baseName);
    if (found != cache.constEnd())
        return *found;
    initEditorPictures();
    QImage image(QStringLiteral(":/editor/%1.png").arg(baseName));
    // Converted once before caching, as premultiplied pixels are what QPainter blends fastest.
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A missing picture is not kept, so a later read tries again.
    if (!image.isNull())
        cache.insert(baseName, image);
    return image;
}

QImage BlockFoldedTrailImage()
{
    return EditorPicture(QStringLiteral("blockFoldedTrailMarker"));
}

} // namespace EditFieldGlobals
