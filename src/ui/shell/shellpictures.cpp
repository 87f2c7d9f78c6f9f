/*
 * Serves pictures from one table keyed by file name. A masked picture is built from two plain ones
 * and kept in the same table under both names joined by "|", so it never replaces the plain
 * picture.
 */
#include "ui/shell/shellpictures.h"

#include "platform/apppaths.h"

#include <QDir>
#include <QHash>

namespace ShellPictures {

namespace {
QHash<QString, QImage> &kept()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}
} // namespace

QString ResourcesFolder()
{
    return QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("Resources"));
}

QImage &Picture(const QString &fileName)
{
    auto it = kept().find(fileName);
    // A null image is kept too, so a missing file is not tried again before Clear.
    if (it == kept().end())
        it = kept().insert(fileName, QImage(QDir(ResourcesFolder()).filePath(fileName)));
    return *it;
}

QImage &MaskedPicture(const QString &fileName, const QString &maskFileName)
{
    const QString key = fileName + u'|' + maskFileName;
    auto it = kept().find(key);
    if (it != kept().end())
        return *it;
    QImage picture = Picture(fileName).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = Picture(maskFileName).convertToFormat(QImage::Format_Grayscale8);
    if (!picture.isNull() && !mask.isNull()) {
        for (int y = 0; y < picture.height() && y < mask.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            const uchar *grey = mask.constScanLine(y);
            // The mask replaces the picture's own alpha: grey 64 gives 255 - 64 = 191. Pixels
            // beyond a smaller mask keep theirs.
            for (int x = 0; x < picture.width() && x < mask.width(); ++x)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - grey[x]);
        }
    }
    return *kept().insert(key, picture);
}

void Clear()
{
    kept().clear();
}

} // namespace ShellPictures
