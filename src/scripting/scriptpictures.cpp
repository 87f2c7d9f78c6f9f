#include "scripting/scriptpictures.h"

#include "core/globalmodule.h"

#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace ScriptPictures {

namespace {

// Pictures up to this many pixels decode in a few milliseconds: they are
// decoded during the paint, so the usual button shows its picture at once.
constexpr qint64 kPicturesDecodedAtOnce = qint64(1) << 20;
// A picture is held at most this long on its longer side: far more than a
// button's face shows, and small enough that dozens of photographs fit the
// cache together.
constexpr int kHeldSide = 2048;
// One whose decoding alone would take more memory than a sane bound is
// refused before any is taken: a header may claim any size.
constexpr qint64 kMostPixelsScaled = qint64(1) << 28;
constexpr qint64 kMostPixelsWhole = qint64(1) << 26;
constexpr int kCacheKiB = 256 * 1024;

QSize picturesHeldSize(const QSize &size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= kHeldSide)
        return size;
    const double scale = double(kHeldSide) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

// Decodes the file at its held size. It touches nothing but its arguments,
// so it runs on a worker thread as well as on the main one.
Picture picturesDecode(const QString &path, const QSize &size, bool scaledDecoding)
{
    QImageReader reader(path);
    const QSize held = size.isValid() ? picturesHeldSize(size) : QSize();
    if (held.isValid() && held != size && scaledDecoding)
        reader.setScaledSize(held);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize original = size.isValid() ? size : image.size();
    const QSize wanted = picturesHeldSize(original);
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, original};
}

// A file as it was when read: a picture whose file changed is read anew.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.lastModified(), info.size()};
}

class PictureDecoder : public QObject
{
public:
    PictureDecoder() { mPool.setMaxThreadCount(2); }
    // Waits for the decodes that run: their results, posted to this object,
    // go with it.
    ~PictureDecoder() override
    {
        mPool.clear();
        mPool.waitForDone();
        restoreAllocationLimit();
    }

    Picture cached(const QString &path, const QString &name);
    void repaintWhenReady(const QString &path, QObject *widget);

    qint64 begun = 0;
    int running = 0;

private:
    struct Entry {
        FileStamp stamp;
        Picture picture;
    };
    struct Pending {
        FileStamp stamp;
        QList<QPointer<QObject>> waiting;
    };

    void hold(const QString &path, const FileStamp &stamp, const Picture &picture);
    void decodeAside(const QString &path, const FileStamp &stamp, const QSize &size, bool scaledDecoding);
    void decoded(const QString &path, const FileStamp &stamp, const Picture &picture);
    void raiseAllocationLimit();
    void restoreAllocationLimit();

    QCache<QString, Entry> mCache{kCacheKiB};
    QHash<QString, Pending> mPending;
    QThreadPool mPool;
    int mKeptLimit = -1;
};

void PictureDecoder::hold(const QString &path, const FileStamp &stamp, const Picture &picture)
{
    mCache.insert(path, new Entry{stamp, picture}, std::max<qsizetype>(1, picture.image.sizeInBytes() / 1024));
}

// A picture in the cache whose file is unchanged is drawn from memory; one
// that could not be read is not tried again, nor reported again, until its
// file changes.
Picture PictureDecoder::cached(const QString &path, const QString &name)
{
    const FileStamp stamp = stampOf(path);
    if (const Entry *held = mCache.object(path)) {
        if (held->stamp == stamp)
            return held->picture;
        mCache.remove(path);
    }
    if (mPending.contains(path))
        return {QImage(), QSize(), true};
    QImageReader reader(path);
    const QSize size = reader.size();
    const bool scaledDecoding = size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize);
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : -1;
    if (pixels > (scaledDecoding ? kMostPixelsScaled : kMostPixelsWhole)) {
        GlobalModule::xERROR(QStringLiteral("GraphicsDrawPicture() : The picture '%1' is too large to draw (%2 x %3 pixels).")
                                 .arg(name)
                                 .arg(size.width())
                                 .arg(size.height()));
        hold(path, stamp, {});
        return {};
    }
    if (pixels >= 0 && pixels <= kPicturesDecodedAtOnce) {
        ++begun;
        const Picture picture = picturesDecode(path, size, scaledDecoding);
        hold(path, stamp, picture);
        return picture;
    }
    decodeAside(path, stamp, size, scaledDecoding);
    return {QImage(), QSize(), true};
}

void PictureDecoder::decodeAside(const QString &path, const FileStamp &stamp, const QSize &size, bool scaledDecoding)
{
    ++begun;
    if (running++ == 0)
        raiseAllocationLimit();
    mPending.insert(path, Pending{stamp, {}});
    mPool.start([this, path, stamp, size, scaledDecoding] {
        const Picture picture = picturesDecode(path, size, scaledDecoding);
        QMetaObject::invokeMethod(
            this, [this, path, stamp, picture] { decoded(path, stamp, picture); }, Qt::QueuedConnection);
    });
}

// Back on the main thread. A file that changed while it was decoded is not
// held: the repaints that follow ask for it again.
void PictureDecoder::decoded(const QString &path, const FileStamp &stamp, const Picture &picture)
{
    if (--running == 0)
        restoreAllocationLimit();
    const Pending pending = mPending.take(path);
    if (stampOf(path) == stamp)
        hold(path, stamp, picture);
    for (const QPointer<QObject> &widget : pending.waiting)
        if (widget)
            QMetaObject::invokeMethod(widget, "update", Qt::QueuedConnection);
}

void PictureDecoder::repaintWhenReady(const QString &path, QObject *widget)
{
    const auto pending = mPending.find(path);
    if (pending == mPending.end() || !widget || pending->waiting.contains(widget))
        return;
    pending->waiting.append(widget);
}

// The image reader refuses, by default, a decoding of more than 128 MB,
// which a picture decoded whole within the bound above may take (4 bytes a
// pixel). The limit is a single one for the whole program: it is raised
// while decodes run and put back, on the main thread, when none does.
void PictureDecoder::raiseAllocationLimit()
{
    const int kept = QImageReader::allocationLimit();
    const int needed = int((kMostPixelsWhole * 4) >> 20);
    if (kept > 0 && kept < needed) {
        mKeptLimit = kept;
        QImageReader::setAllocationLimit(needed);
    }
}

void PictureDecoder::restoreAllocationLimit()
{
    if (mKeptLimit < 0)
        return;
    QImageReader::setAllocationLimit(mKeptLimit);
    mKeptLimit = -1;
}

// The one decoder, made on first use and gone with the application, whose
// end waits for the decodes that run.
PictureDecoder *decoder()
{
    static PictureDecoder *instance = nullptr;
    if (!instance && QCoreApplication::instance()) {
        instance = new PictureDecoder;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return instance;
}

} // namespace

Picture Cached(const QString &path, const QString &name)
{
    if (PictureDecoder *d = decoder())
        return d->cached(path, name);
    // Without an application there is no event loop to hand a decode back.
    QImageReader reader(path);
    return picturesDecode(path, reader.size(), reader.supportsOption(QImageIOHandler::ScaledSize));
}

void RepaintWhenReady(const QString &path, QPaintDevice *device)
{
    // A widget is both a paint device and an object whose update() slot
    // schedules a repaint; no other device is repainted.
    QObject *widget = dynamic_cast<QObject *>(device);
    if (!widget || widget->metaObject()->indexOfSlot("update()") < 0)
        return;
    if (PictureDecoder *d = decoder())
        d->repaintWhenReady(path, widget);
}

qint64 DecodesBegun()
{
    const PictureDecoder *d = decoder();
    return d ? d->begun : 0;
}

int DecodesRunning()
{
    const PictureDecoder *d = decoder();
    return d ? d->running : 0;
}

} // namespace ScriptPictures
