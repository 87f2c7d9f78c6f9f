#pragma once
// The pictures paint scripts draw, decoded and held by file. A picture of
// many pixels is decoded on a worker thread, so that no paint waits for it:
// until it is ready the call draws nothing, and the widgets that painted
// while it was decoding are repainted when it is. Each is held at a size
// that serves a button's face, its source rectangle still given in the
// file's own pixels.
#include <QImage>
#include <QSize>
#include <QString>

class QPaintDevice;

namespace ScriptPictures {

struct Picture {
    QImage image; // the pixels held, maybe fewer than the file's
    QSize size;   // the file's picture size; invalid when its header gave none
    bool pending = false; // being decoded: nothing to draw yet
};

// The picture of the file at path (name is what messages call it).
Picture Cached(const QString &path, const QString &name);
// The device, when a widget, is repainted once the picture of path is ready.
void RepaintWhenReady(const QString &path, QPaintDevice *device);

// How many decodes were begun, and how many run now (for tests).
qint64 DecodesBegun();
int DecodesRunning();

} // namespace ScriptPictures
