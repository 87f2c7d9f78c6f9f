// The offscreen platform's default screen is 800 x 600, narrower than the
// dice roller's 1024-pixel minimum: these tests run on a 1440 x 900 screen.
// Set before the shared entry point makes the application object.
#include <QtGlobal>

namespace {
struct ScreenConfig {
    ScreenConfig() { qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VL_ROLLER_SCREEN_CONFIG); }
} screenConfig;
} // namespace
