#pragma once
// The format bar that mirrors a styled text field (the notes' bold, italic
// and underline toggles, colour swatch and size field), as the field sees it.
#include "platform/color.h"

class StyledTextButtons
{
public:
    virtual ~StyledTextButtons() = default;
    virtual void ShowBold(bool on) = 0;       // "NotesBoldB"
    virtual void ShowItalic(bool on) = 0;     // "NotesItalicB"
    virtual void ShowUnderline(bool on) = 0;  // "NotesUnderlineB"
    virtual void ShowColor(Color colour) = 0; // "NotesColorB", redrawn
    // The size as text; a size below 1 empties the field.
    virtual void SetFontSizeField(int size) = 0;
};
