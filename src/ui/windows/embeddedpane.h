#pragma once
// What the two generic windows share about their pane: embedding it as the
// window's content and the stand-in answered while no pane is set.
class BaseContainerClass;
class ModifiedDotWindowClass;
class QVBoxLayout;

namespace EmbeddedPane {

// The window takes the pane's size, the pane fills the window from its top
// left corner and follows every resize; returns the window's layout, to
// which the dialog adds its strip.
QVBoxLayout *Embed(ModifiedDotWindowClass *window, BaseContainerClass *pane);

// Reports a read of a window's pane while none is set and gives a pane that
// answers every hook neutrally (never embedded).
BaseContainerClass *MissingPane();

} // namespace EmbeddedPane
