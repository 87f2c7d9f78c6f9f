#pragma once
// The Resources pictures of the splash, the credits and the oracle, read
// through the held pictures of Pictures. A missing or unreadable picture is a
// null image.
#include <QImage>
#include <QString>

namespace ShellPictures {

QImage Picture(const QString &fileName);
// The picture with the mask picture applied as its transparency (black
// opaque, white transparent), made once and kept.
QImage &MaskedPicture(const QString &fileName, const QString &maskFileName);
// Forgets the kept masked pictures (tests).
void Clear();

} // namespace ShellPictures
