#pragma once
// Whether this machine can play a sound file through Qt Multimedia. Some
// media back ends crash instead of failing when the machine has no sound
// output, or when GStreamer lacks the elements Qt's player builds on; the
// player asks here first and stays silent instead.
#include <QString>
#include <functional>

namespace SoundBackend {

// Empty when sounds can play; otherwise why not, for the log. Checked once
// per run.
QString Unavailable();

// The decision itself. backend is QT_MEDIA_BACKEND as set (empty for Qt's
// default); hasElement answers whether GStreamer knows an element factory.
QString Decide(bool hasOutputDevice, const QString &backend, bool gstreamerIsDefault,
               const std::function<bool(const char *)> &hasElement);

} // namespace SoundBackend
