// The credits of the About window. Lines beginning with "-" are headings.
#include "ui/shell/splashw.h"

// Joins the lines with a carriage return between them and none at the end, so the reader of the
// text must break at that character, not at a line feed.
QString SplashW::DesignCredits()
{
    static const char *const lines[] = {
        "-Thanks",
        "\u2022 Everyone who rolled with us",
        "\u2022 Players who sent their tables",
        "\u2022 Game masters who found bugs",
        "\u2022 Testers of every pre-release",
        "",
        "-Made by",
        "\u2022 The Vellomar Vado authors",
        "   dice engine, tables, scripts",
        "   windows, chat, updates",
        "\u2022 Friends of the project",
        "   sayings of the oracle",
        "   sounds and pictures",
        "",
        "-Licence",
        "-Vellomar Vado is free software.",
        "",
        "The tables and game data that",
        "come with Vellomar Vado may be",
        "shared and changed freely; each",
        "file names its source.",
    };
    QString text;
    for (const char *line : lines) {
        // Tests the text so far, not the line, so a blank line in the middle keeps its break; a
        // blank first line would lose it.
        if (!text.isEmpty())
            text += u'\r';
        text += QString::fromUtf8(line);
    }
    return text;
}
