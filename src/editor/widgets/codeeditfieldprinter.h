#pragma once
// Draws blocks of an editor field's lines onto a surface (a printer page, a
// picture) with their syntax colours, optional line numbers and optional
// wrapping, and tells where a block stopped so a caller can fill page after
// page. It reads the field's live text storage and line table.
#include "editor/datarange.h"
#include "platform/color.h"

#include <memory>
#include <optional>

class GapBuffer;
class LineCanvas;
class LineManager;

class CodeEditFieldPrinter
{
public:
    // The canvas is not owned; a null canvas makes a printer that draws nothing.
    CodeEditFieldPrinter(LineCanvas *g, std::shared_ptr<GapBuffer> storage, std::shared_ptr<LineManager> lines,
                         Color defaultColor, bool displayInvisible);
    // Keeps the canvas of a surface alive as long as the printer.
    void ownCanvas(std::unique_ptr<LineCanvas> canvas);
    ~CodeEditFieldPrinter();

    // Draws the lines of range (line numbers, last one included; none: all)
    // within the block; returns the last line drawn, -1 without a surface.
    int DrawBlock(int x, int y, int width, int height, std::optional<DataRange> range, bool wrap, bool lineNumbers);

private:
    LineCanvas *g;
    std::unique_ptr<LineCanvas> mOwned;
    std::shared_ptr<GapBuffer> TextStorage;
    std::shared_ptr<LineManager> lines;
    Color defaultColor;
    bool displayInvisible;
};
