#pragma once
// Brings an open window to the front with the keys: shown again if it was
// minimised, raised, and made the active window. Raising alone leaves the
// window that had the keys active, so its commands (Close) would act there.
class QWidget;

namespace WindowFront {

void Show(QWidget *window);

} // namespace WindowFront
