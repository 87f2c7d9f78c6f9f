#pragma once
// The row controls that both value prompts build at run time in place of
// control arrays: each new member starts with its design template's settings.
class ExpandingEditField;
class QFont;
class QWidget;

namespace PromptRows {

// A font of the given point size.
QFont Sized(QFont font, int points);
// A growing field of up to 10 lines at size 12: plain text, no scroll bars,
// Tab moves on, undo allowed; 310 by 22 until placed.
ExpandingEditField *NewPromptEF(QWidget *window);

} // namespace PromptRows
