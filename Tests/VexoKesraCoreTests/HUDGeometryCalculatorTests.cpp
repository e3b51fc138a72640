/*
 * Table-driven checks of HUDGeometryCalculator in y-up coordinates. calculateFrame turns a panel
 * size, a visible area and HUD settings into a frame, and clamp moves a frame inside bounds. The
 * expected frames trace calculateFrame's steps. First the size is limited and the margins are held
 * to 0…200. Then the anchor, or a free origin with both coordinates set, gives the origin, and the
 * result is clamped with 4 points of padding.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

namespace vexo {
namespace {

using Rect = HUDGeometryCalculator::Rect;
using Size = HUDGeometryCalculator::Size;

/// A 1440 × 875 visible area above a 25-point dock, in y-up coordinates.
const Rect laptopArea{.x = 0, .y = 25, .width = 1440, .height = 875};

// Starts from the default record so that cases differ only in anchor, margins and free origin; an
// origin coordinate left out stays unset.
HUDSettings placed(HUDPositionAnchor anchor, double marginX, double marginY, std::optional<double> originX = {},
                   std::optional<double> originY = {}) {
    HUDSettings settings = HUDSettings::defaultRecord();
    settings.anchor = anchor;
    settings.marginX = marginX;
    settings.marginY = marginY;
    settings.customOriginX = originX;
    settings.customOriginY = originY;
    return settings;
}

TEST(HUDGeometryCalculator, PlacesThePanelByAnchorAndMargins) {
    using A = HUDPositionAnchor;
    struct Case {
        const char* name;
        Size panel;
        Rect area;
        HUDSettings settings;
        Rect expected;
    };
    const Size panel{300, 120};
    // Worked top-right frame: x = 1440 − 300 − 16 = 1124 and y = 25 + 875 − 120 − 14 = 766, the
    // top edge being y + height. A margin of 500 becomes 200 (x = 940). A margin of −10 becomes 0,
    // giving y = 780, which the padding pulls down to 900 − 4 − 120 = 776.
    const std::vector<Case> cases{
        {"top right", panel, laptopArea, placed(A::topRight, 16, 14), {1124, 766, 300, 120}},
        {"margins limited to 0…200, then kept 4 points below the top",
         panel,
         laptopArea,
         placed(A::topRight, 500, -10),
         {940, 776, 300, 120}},
        {"top left", panel, laptopArea, placed(A::topLeft, 16, 14), {16, 766, 300, 120}},
        {"top centre ignores the horizontal margin",
         panel,
         laptopArea,
         placed(A::topCenter, 16, 14),
         {570, 766, 300, 120}},
        {"bottom right", panel, laptopArea, placed(A::bottomRight, 16, 14), {1124, 39, 300, 120}},
        {"bottom left", panel, laptopArea, placed(A::bottomLeft, 16, 14), {16, 39, 300, 120}},
        {"zero margins still keep the padding", panel, laptopArea, placed(A::bottomLeft, 0, 0), {4, 29, 300, 120}},
        {"free at its stored origin", panel, laptopArea, placed(A::free, 16, 14, 200, 300), {200, 300, 300, 120}},
        {"free beyond the right edge is pulled back 4 points inside",
         panel,
         laptopArea,
         placed(A::free, 16, 14, 1400, 300),
         {1136, 300, 300, 120}},
        {"free without a full origin acts as top right",
         panel,
         laptopArea,
         placed(A::free, 16, 14, 200, std::nullopt),
         {1124, 766, 300, 120}},
        {"a panel wider than the area is limited to it less 16",
         {2000, 120},
         laptopArea,
         placed(A::topRight, 16, 14),
         {4, 766, 1424, 120}},
        {"a narrow area still allows 120 points, hanging over the right edge",
         panel,
         Rect{.x = 50, .y = 0, .width = 100, .height = 875},
         placed(A::topRight, 16, 14),
         {54, 741, 120, 120}},
        {"a low area still allows 32 points",
         {300, 120},
         Rect{.x = 0, .y = 0, .width = 1440, .height = 20},
         placed(A::topRight, 16, 14),
         {1124, 4, 300, 32}},
    };
    // A 2000-wide panel gets 1440 − 16 = 1424 and its x of 0 is clamped to 4. In the 100-wide area
    // the width rises to 120, the padded range 54…26 is empty and the low bound 54 wins. In the
    // 20-high area the height rises to 32 and y = 20 − 32 − 14 is clamped up to 4.
    for (const Case& c : cases) {
        EXPECT_EQ(HUDGeometryCalculator::calculateFrame(c.panel, c.area, c.settings), c.expected) << c.name;
    }
}

TEST(HUDGeometryCalculator, ClampMovesButNeverResizes) {
    const Rect bounds{.x = 0, .y = 0, .width = 100, .height = 100};
    struct Case {
        Rect frame;
        double padding;
        Rect expected;
    };
    // Bounds 0…100 with padding 4 allow a position from 4 to 100 − 4 − size, so y = 200 comes back
    // as 76; when the size leaves no room the low bound wins.
    const std::vector<Case> cases{
        {{50, 50, 20, 20}, 4, {50, 50, 20, 20}},   // inside: unchanged
        {{-30, 200, 20, 20}, 4, {4, 76, 20, 20}},  // below the low, above the high bound
        {{90, -5, 20, 20}, 0, {80, 0, 20, 20}},    // no padding: flush with the edges
        {{60, 60, 95, 150}, 4, {4, 4, 95, 150}},   // too large on both axes: at the padding
    };
    for (const Case& c : cases) EXPECT_EQ(HUDGeometryCalculator::clamp(c.frame, bounds, c.padding), c.expected);
}

}  // namespace
}  // namespace vexo
