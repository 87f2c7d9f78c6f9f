#pragma once
// A long text this program offers on the clipboard or as X's selection is
// sent to the program that asks for it by a thread of its own, over a
// connection of its own, a megabyte at a time. The toolkit sent it from the
// window's thread in requests of up to 16 MB, and each held the window until
// the X server had taken all of it in: a cell of 50 MB read by another
// program held it 80 to 220 ms. Shorter texts, and every other kind of
// data, are still sent by the toolkit.
namespace SelectionServe {

// Takes over the requests for long texts from now on; once is enough. Does
// nothing but on X.
void Install();

} // namespace SelectionServe
