#pragma once
// Searching, splitting, joining and comparing plain text. Positions count
// from 1 and a search that finds nothing gives 0; equality and search ignore
// letter case unless a comparison mode (0 binary, 1 lexicographic, letter
// case counting in both) says otherwise. The number formatting and the
// styled-text functions of the same module are in numberformatting.h,
// styledtexthtml.h and styledtextcopy.h.
#include "model/variantlistclass.h"

#include <QString>
#include <QStringList>

namespace StringManipulation {

// The text without the blanks (spaces only) that lie outside sections; a
// section runs from a delimiter character to its next occurrence, or to the
// end of the text when it is never closed. A nil list counts as empty.
QString RemoveAllSpacesNotInSection(const QString &text, const VariantListPtr &delimiters);
QString RemoveAllSpacesNotInSection(const QString &text, const QStringList &delimiters);

// True when nothing but white space is left after trimming both ends.
bool IsWhiteSpace(const QString &text);

// Position of the last occurrence of find that begins at or before start (0
// stands for the text's length), compared in the given mode; 0 when none.
int InStrBackwards(const QString &text, const QString &find, int start, int mode = 1);

// base + separator + addition, or the addition alone when base is empty.
QString AddToString(const QString &base, const QString &addition, const QString &separator);

// True for "y", "t", "yes" and "True" in any letter case, nothing trimmed.
bool IsBooleanStringTrue(const QString &text);

// Every occurrence at or after start of each text in finds, as Dictionary
// records {"Position", "String"} in ascending order of position (equal
// positions in the order of finds). With skipSections the search passes over
// the sections that delimiters open (nil: the dice language's symbols) and
// over bracket, if-end, "?" and "|" blocks.
VariantListPtr FindStrings(const QString &text, const VariantListPtr &finds, int start, bool skipSections,
                           const VariantListPtr &delimiters);

// The pieces of text between separators (matched ignoring letter case) as
// String items; n separators give n + 1 items, empty pieces included, so the
// empty text gives one empty item. An empty separator gives one item per
// character.
VariantListPtr Explode(const QString &text, const QString &separator);

// Whether longer is shorter with a section of sectionLength characters
// inserted at position (from 1). Lengths that do not fit are reported.
bool CompareWithoutOneSection(const QString &longer, const QString &shorter, int position, int sectionLength);

// 0 for the empty text, otherwise the number of line ends plus one.
int NumberOfLines(const QString &text);

// Three-way comparison of the first count characters in the given mode; a
// first text shorter than count gives -1, else a second one shorter gives 1.
int StrNComp(const QString &first, const QString &second, int mode, int count);

} // namespace StringManipulation
