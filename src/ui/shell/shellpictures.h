#pragma once
// Pictures of the application's Resources folder (the folder "Resources"
// beside the executable): each is read on first use and kept until the
// program ends, so a mask set on one is seen by every later user. A missing
// or unreadable picture is a null image.
#include <QImage>
#include <QString>

namespace ShellPictures {

QString ResourcesFolder();
QImage &Picture(const QString &fileName);
// The picture with the mask picture applied as its transparency (black
// opaque, white transparent), made once and kept.
QImage &MaskedPicture(const QString &fileName, const QString &maskFileName);
// Forgets every kept picture (tests).
void Clear();

} // namespace ShellPictures
