#pragma once
// The mark before a participant's name: 12 by 12 pixels in the participant's
// chat colour, a star for a game master and a disc for everyone else, with a
// transparent slash from the top-left to the bottom-right corner for the host
// of a dedicated server. Each kind is drawn once and kept.
#include "platform/color.h"

#include <QImage>

namespace ParticipantDot {

constexpr int kSize = 12;

QImage Dot(Color colour, bool isGM, bool dedicated);
// The star's shape: black pixels are the star (from the program's resources).
const QImage &StarMask();

} // namespace ParticipantDot
