#pragma once
// A font record: the font name, point size and colour that the styled-text
// markup reader gives to the text it reads. Callers start the reader with a
// default record and receive in it the font in force at the end of the text.
// The default colour is the value 1 (red 0, green 0, blue 1), which marks a
// colour that no markup gave; black from the markup is 0 and differs.
#include "platform/color.h"

#include <QString>
#include <memory>

class FontInfoClass
{
public:
    // Name empty, size the preference "ChatTextSize" (12), colour the mark.
    FontInfoClass();
    // The defaults, then set from the attribute text of a font tag (what
    // follows the word "font"): face or name, size and color, each with an
    // optional "="; keywords inside quoted values do not count.
    explicit FontInfoClass(const QString &attributes);
    virtual ~FontInfoClass() = default;

    // A colour name ("red", "lavendar", ...) or six hexadecimal digits, each
    // optionally after "#" or "&"; never fails.
    virtual void SetColor(const QString &text);

    // Sizes read from markup are kept within 0 to this many points.
    static constexpr int kMaxSize = 1000;
    // The colour that marks "no colour given".
    static constexpr Color kNoColour = Color(0, 0, 1);

    QString mName;
    qint32 mSize = 12;
    Color mColor = kNoColour;

private:
    void applyAttribute(const QString &keyword, const QString &value);
    void setSize(const QString &value);
};

using FontInfoPtr = std::shared_ptr<FontInfoClass>;
