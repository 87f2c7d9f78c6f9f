// How a list of names and figures shares its width, without a list.
#include "loot/widgets/namesandfigures.h"

#include <gtest/gtest.h>

namespace {

using NamesAndFigures::Column;

TEST(NamesAndFigures, NamesKeepTheirRoomFiguresTakeTheRestOrTheListWidens)
{
    const struct {
        const char *name;
        int available, nameNeed, nameDesign;
        QList<Column> columns;
        QList<int> figures;
        int lacking, widening;
    } cases[] = {
        {"short figures keep the design", 174, 40, 98, {{45, 69, 60, 45}}, {69}, 0, 0},
        {"a long figure widens into the room names leave", 174, 40, 98, {{45, 69, 120, 80}}, {120}, 0, 0},
        {"a long name keeps its design share; figures shrink", 174, 75, 98, {{45, 69, 130, 90}}, {99}, 0, 0},
        {"even the smallest figure is too wide", 174, 92, 98, {{45, 69, 150, 110}}, {110}, 28, 68},
        {"a long name takes what the figures leave", 190, 200, 57, {{40, 60, 60, 40}}, {60}, 0, 0},
        {"headings whole: the list lacks pixels", 190, 80, 57, {{85, 66, 70, 50}, {52, 66, 70, 50}}, {85, 52}, 27, 45},
        {"two columns with room", 250, 80, 57, {{85, 66, 70, 50}, {52, 66, 70, 50}}, {85, 70}, 0, 0},
        {"two columns share what is left by their wants", 200, 80, 57, {{40, 40, 100, 60}, {40, 40, 60, 40}},
         {73, 47}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const NamesAndFigures::Widths widths = NamesAndFigures::Share(c.available, c.nameNeed, c.nameDesign, c.columns);
        EXPECT_EQ(widths.figures, c.figures);
        EXPECT_EQ(widths.lacking, c.lacking);
        EXPECT_EQ(NamesAndFigures::Widening(widths), c.widening);
        // Widened that much, the list lacks nothing.
        EXPECT_EQ(NamesAndFigures::Share(c.available + c.widening, c.nameNeed, c.nameDesign, c.columns).lacking, 0);
        int used = 0;
        for (const int w : widths.figures)
            used += w;
        // What the figures leave the names: all of their need, up to the larger of design and half.
        if (widths.lacking == 0)
            EXPECT_GE(c.available - used, std::min(c.nameNeed, std::max(c.nameDesign, c.available / 2)));
    }
}

} // namespace
