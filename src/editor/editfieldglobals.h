#pragma once
// Small shared helpers of the editor: colour shading, the length of the
// common prefix of two texts, masked pictures and the editor's own pictures.
#include "platform/color.h"

#include <QImage>
#include <QString>

namespace EditFieldGlobals {

// Each of red, green and blue lowered (raised) by step, kept within 0-255.
Color DarkerColor(Color color, int step);
Color LighterColor(Color color, int step);
// Leading characters a and b share, letter case ignored.
int LongestCommonPrefixIndex(QStringView a, QStringView b);

// A side-by-side source (picture on the left half, its grey mask on the
// right: black draws, white leaves out) as one picture with alpha; null for
// a null source.
QImage loadMaskedPicture(const QImage &source);
// One of the editor's pictures by base name ("blockStartMarker"), loaded
// once and shared; null when there is none of that name.
QImage EditorPicture(const QString &baseName);
// The picture drawn after the text of a folded line.
QImage BlockFoldedTrailImage();

} // namespace EditFieldGlobals
