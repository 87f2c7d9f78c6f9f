#pragma once
// The search of roll texts that skips the paired sections of the dice
// language. Symbol characters ("#", the double quote, "_", "$", "@", ":" by
// default) open a section that the next occurrence of the same character
// closes; "[" ... "]", "if" ... "end", "?" ... "?" and "|" ... "|" nest on a
// stack. Nothing inside a section or an open block matches. Started at an
// opener, a search for its closer finds the one that belongs to it. Letter
// case is ignored throughout.
//
// It lives here rather than with the dice engine because the string helpers
// and the font-tag reader of this library need it; the dice engine's search
// (DICE::FindStr) can forward to it.
#include <QString>
#include <QStringList>

namespace SectionSearch {

// Position (from 1) of the first occurrence of find at or after start that
// lies outside every section and block; 0 when there is none, also when an
// unpaired symbol or an unclosed block hides the rest of the text. A start
// below 1 counts as 1.
int FindStr(const QString &source, const QString &find, const QStringList &symbols, int start);
// The same with the dice language's own symbols.
int FindStr(const QString &source, const QString &find, int start);

} // namespace SectionSearch
