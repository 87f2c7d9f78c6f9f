#pragma once
// A run of one line's characters with its type, colours, style and the pixel
// width last measured for it. Its offset counts from the start of its line.
#include "editor/datarange.h"
#include "platform/color.h"

#include <QString>

class TextSegment : public DataRange
{
public:
    enum Kind { Text = 0, Space = 1, Tab = 2, LineEnd = 3 };

    TextSegment() : TextSegment(0, 0, Text, Color(), Color(), false, false, false) {}
    TextSegment(int offset, int length, int type, Color textColor, Color backgroundColor, bool bold, bool italic,
                bool underline)
        : DataRange(offset, length), Type(type), textColor(textColor), backgroundColor(backgroundColor), bold(bold),
          italic(italic), underline(underline), hasBackgroundColor(backgroundColor.rgb() != 0)
    {
    }

    TextSegment Clone() const { return *this; }
    // Keeps the first n characters and returns the rest; both widths unmeasured.
    TextSegment SplitAtLength(int n)
    {
        TextSegment rest = *this;
        rest.offset = offset + n;
        rest.setLength(length() - n);
        rest.width = -1;
        setLength(n);
        width = -1;
        return rest;
    }

    // Ordered to leave no padding: a text of a million lines holds one per line.
    double width = -1;
    int Type = Text;
    int lastSize = 0;
    Color textColor;
    Color backgroundColor;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hasBackgroundColor = false;
    QString lastFont;
};
