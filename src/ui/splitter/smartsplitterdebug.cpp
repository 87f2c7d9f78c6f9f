// Debug mode: the bar shows its geometry on the window's overlay.
#include "ui/splitter/smartsplitter.h"

#include "core/prompts.h"
#include "ui/splitter/splitterdebugpicture.h"

void SmartSplitter::setDebug(bool on)
{
    initializeSmartSplitter();
    Debug = on;
    if (!on) {
        if (debugCanvas) {
            // The overlay is switched off and refreshed while it can still be reached; once the
            // pointer is reset, the refresh at the end does nothing.
            debugCanvas->debugOverlay()->debug = false;
            refreshDebugCanvas(true);
        }
        debugCanvas.reset();
    } else {
        // The first control that has an overlay is used. If none is found and none was held
        // before, debug mode falls back to off, and the message appears even when warning dialogs
        // are disabled.
        for (const SplitterControlPtr &c : window.controls()) {
            if (c && c->debugOverlay()) {
                debugCanvas = c;
                break;
            }
        }
        if (debugCanvas) {
            debugCanvas->debugOverlay()->debug = true;
        } else {
            Prompts::MsgBox_vl(QStringLiteral("SmartSplitter '") + self.name()
                               + QStringLiteral("' needs a CanvasSmartSplitterDebugger to be present in the window for debug mode to work."));
            Debug = false;
        }
    }
    refreshDebugCanvas(true);
}

void SmartSplitter::refreshDebugCanvas(bool clearFirst)
{
    if (!debugCanvas)
        return;
    SplitterDebugPicture &overlay = *debugCanvas->debugOverlay();
    if (clearFirst)
        overlay.clearP();
    overlay.markSplitter(*this, MinLimit, MaxLimit, isVertical);
    // The repaint callback is optional, and calling an empty one would fail.
    if (overlay.repaint)
        overlay.repaint();
}
