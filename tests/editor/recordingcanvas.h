/*
 * Lets tests check text layout and painting without a real surface. Code under test calls the
 * measuring and drawing overrides; the test then reads the lists, which keep the order of the
 * calls and are not emptied between paints.
 */
#pragma once
// A canvas with fixed advances (every character 10 pixels, bold 12) that
// records what is drawn.
#include "editor/linecanvas.h"

#include <QImage>
#include <QString>
#include <vector>

namespace EditorTest {

// One record serves texts, fills and images; fields that do not apply are left empty or false.
struct Drawn {
    QString text;
    int x;
    int y;
    Color color;
    bool bold;
    bool italic;
};

class RecordingCanvas : public LineCanvas
{
public:
    QString fontName() const override { return font; }
    int fontSize() const override { return size; }
    double stringWidth(const QString &text, bool bold, bool, bool) override
    {
        // Counts measuring calls, so a test can tell whether widths were measured again.
        ++measured;
        return double(text.size()) * (bold ? 12 : 10);
    }
    double textAscent() const override { return 12; }
    double textHeight() const override { return 16; }
    int width() const override { return w; }
    int height() const override { return 200; }
    void drawText(const QString &text, int x, int y, Color color, bool bold, bool italic, bool) override
    {
        drawn.push_back({text, x, y, color, bold, italic});
    }
    // The width goes into the text field as a number, so a fill 40 wide has the text "40"; the
    // height is not kept.
    void fillRect(int x, int y, int width, int, Color color) override { fills.push_back({QString::number(width), x, y, color, false, false}); }
    void drawImage(int x, int y, const QImage &) override { images.push_back({QString(), x, y, Color(), false, false}); }

    QStringList texts() const
    {
        QStringList out;
        for (const Drawn &d : drawn)
            out << d.text;
        return out;
    }

    QString font = QStringLiteral("Mono");
    int size = 12;
    int w = 1000;
    int measured = 0;
    std::vector<Drawn> drawn;
    std::vector<Drawn> fills;
    std::vector<Drawn> images;
};

} // namespace EditorTest
