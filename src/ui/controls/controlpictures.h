#pragma once
// The controls' own pictures, kept in the program's resources under their
// base names ("AddImage", "Add_mask", "SearchWell"). Each is opened once and
// shared until the program ends. A mask is a grey picture: white leaves a
// pixel out, black draws it, grey draws it partly.
#include <QImage>
#include <QString>

namespace ControlPictures {

// The picture as stored; null when the resource does not exist.
QImage Picture(const QString &baseName);
// The picture with the mask applied as its alpha channel.
QImage Masked(const QString &pictureName, const QString &maskName);
// A picture of width x height filled with one colour, shaped by the mask
// (drawn from its top-left corner).
QImage FilledThroughMask(const QString &maskName, const QColor &fill, int width, int height);
inline QImage WhiteThroughMask(const QString &maskName, int width, int height)
{
    return FilledThroughMask(maskName, Qt::white, width, height);
}
// Applies a grey mask to a picture's alpha (pixels outside the mask are left out).
QImage ApplyMask(const QImage &picture, const QImage &mask);

} // namespace ControlPictures
