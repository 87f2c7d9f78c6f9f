#pragma once
// Watches every text field of the program, its own and the toolkit's bare
// ones, from one place:
// - a paste into a field does nothing when the clipboard holds nothing the
//   field would insert (as when nothing owns it): the toolkit's multi-line
//   control would crash inserting data of no format at all, and its line
//   would remove its selection for the empty text;
// - the Edit items follow the focused field's selection, the clipboard and
//   the field's own history at every change, so that the menus and the keys
//   agree without a menu being opened first (textfieldcommands.h);
// - what a single-line field puts on the clipboard or the selection has
//   line feeds for line ends, whatever the field holds. (Multi-line fields
//   give their text with line feeds themselves, to drags as well; no
//   single-line field of the program starts a drag.)
// - a long text offered to other programs is sent to them from a thread of
//   its own (selectionserve.h).
namespace TextFieldWatch {

// Watches the whole application from now on; once is enough.
void Install();

} // namespace TextFieldWatch
