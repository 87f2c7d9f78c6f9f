#pragma once
// Quitting as the user meets it: every window with changes is asked its save
// question before any window closes, so that Cancel at any question leaves
// every window open as it was; only then do the windows close, each without
// asking again. Left to the toolkit, a quit closes the windows one by one and
// stops at the first that refuses, with those before it gone.
namespace QuitWindows {

// Asks, then closes every open window; False, with every window still open,
// when a window keeps the program running. A window with work to finish
// first (a save in progress) is waited for before anything is asked: it
// quits again once its work has ended.
bool CloseAll();

// True while CloseAll asks its questions.
bool Asking();
// File > Quit once more, for a window whose answer was a save that ends
// later (a large table saved in slices), or whose save held the quit: once
// the save has ended, the quit goes on, and the windows with changes are
// asked again. It goes on from the event loop, once no dialog or question
// is open.
void QuitAgain();

} // namespace QuitWindows
