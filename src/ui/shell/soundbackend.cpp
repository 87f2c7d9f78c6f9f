/*
 * Works out once whether sounds can play, and if not, why. Unavailable gathers the facts of the
 * machine and hands them to Decide, which touches neither devices nor libraries itself.
 * GStreamer's registry is reached through functions looked up at run time, so the program does not
 * link to that library.
 */
#include "ui/shell/soundbackend.h"

#include <QAudioDevice>
#include <QLibrary>
#include <QMediaDevices>
#include <QStringList>

namespace {

// The elements Qt's GStreamer player links when it is made.
constexpr const char *kPlayerElements[] = {"uridecodebin", "decodebin", "audioconvert",
                                           "audioresample", "volume", "autoaudiosink"};

// Asks GStreamer's registry through the library Qt Multimedia itself loads;
// without it there is no GStreamer back end to guard.
std::function<bool(const char *)> gstreamerRegistry()
{
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using ObjectUnref = void (*)(void *);
    static QLibrary library(QStringLiteral("gstreamer-1.0"), 0);
    // Answering false for every name makes Decide list all six elements as missing.
    if (!library.isLoaded() && !library.load())
        return [](const char *) { return false; };
    auto init = reinterpret_cast<InitCheck>(library.resolve("gst_init_check"));
    auto find = reinterpret_cast<FactoryFind>(library.resolve("gst_element_factory_find"));
    auto unref = reinterpret_cast<ObjectUnref>(library.resolve("gst_object_unref"));
    // gst_init_check reports a failed start, where gst_init would end the program. It must succeed
    // before the registry is asked.
    if (!init || !find || !unref || !init(nullptr, nullptr, nullptr))
        return [](const char *) { return false; };
    return [find, unref](const char *name) {
        void *factory = find(name);
        if (!factory)
            return false;
        // The find call hands over a reference, which is given back here; only the factory's
        // existence matters.
        unref(factory);
        return true;
    };
}

bool gstreamerIsDefault()
{
#if defined(Q_OS_LINUX)
    return true;
#else
    return false;
#endif
}

} // namespace

namespace SoundBackend {

QString Decide(bool hasOutputDevice, const QString &backend, bool gstreamerIsDefault,
               const std::function<bool(const char *)> &hasElement)
{
    if (!hasOutputDevice)
        return QStringLiteral("this machine has no sound output");
    // A backend that is named wins over the default: "ffmpeg" gives false even where
    // gstreamerIsDefault is true, and the elements are then not asked for.
    const bool gstreamer = backend.compare(QStringLiteral("gstreamer"), Qt::CaseInsensitive) == 0
                           || (backend.isEmpty() && gstreamerIsDefault);
    if (!gstreamer)
        return {};
    QStringList missing;
    for (const char *element : kPlayerElements) {
        if (!hasElement(element))
            missing.append(QString::fromLatin1(element));
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("GStreamer lacks the elements %1 (install its base and good plug-ins)")
        .arg(missing.join(QStringLiteral(", ")));
}

// The answer stands for the whole run: a sound device plugged in later does not change it.
QString Unavailable()
{
    // The registry is loaded only when Decide asks, that is for GStreamer.
    static const QString reason = Decide(!QMediaDevices::audioOutputs().isEmpty(),
                                         qEnvironmentVariable("QT_MEDIA_BACKEND"), gstreamerIsDefault(),
                                         [](const char *name) {
                                             // Made at the first question and shared by the later
                                             // ones, so GStreamer is started once.
                                             static const auto registry = gstreamerRegistry();
                                             return registry(name);
                                         });
    return reason;
}

} // namespace SoundBackend
