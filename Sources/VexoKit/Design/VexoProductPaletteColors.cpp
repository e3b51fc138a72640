/*
 * Maps each product palette to its colours through one constant table. row() indexes kRows by the
 * palette's enum value, and the three public functions read the ground stops, the accent or the
 * decimal stops from that row. A compile-time check keeps the rows in the enum's declaration
 * order, which is what makes that plain indexing correct.
 */
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

#include <cstddef>

#include "VexoKit/Design/ColorFromHex.hpp"

namespace vexo {
namespace {

// Integer red, green and blue channels, passed to colorFromRGB as they stand.
struct Triple {
    int r, g, b;
};

struct PaletteRow {
    VexoProductPalette palette;
    Triple topLeft, middle, bottomRight, accent;
    // Stored beside the integer stops, not derived from them, so changing a palette's ground
    // colours means changing both.
    std::array<VexoProductPaletteColors::RGB, 3> rgbStops;
};

constexpr std::array<PaletteRow, 9> kRows{{
    {VexoProductPalette::deepViolet, {70, 42, 125}, {49, 31, 89}, {29, 19, 59}, {169, 139, 255},
     {{{0.275, 0.165, 0.49}, {0.192, 0.122, 0.349}, {0.114, 0.075, 0.231}}}},
    {VexoProductPalette::deepCrimson, {122, 34, 72}, {74, 22, 52}, {36, 13, 29}, {255, 107, 157},
     {{{0.478, 0.133, 0.282}, {0.29, 0.086, 0.204}, {0.141, 0.051, 0.114}}}},
    {VexoProductPalette::deepAmber, {120, 60, 30}, {74, 37, 21}, {36, 19, 12}, {255, 169, 92},
     {{{0.471, 0.235, 0.118}, {0.29, 0.145, 0.082}, {0.141, 0.075, 0.047}}}},
    {VexoProductPalette::deepEmerald, {21, 98, 86}, {16, 63, 61}, {11, 33, 36}, {71, 230, 193},
     {{{0.082, 0.384, 0.337}, {0.063, 0.247, 0.239}, {0.043, 0.129, 0.141}}}},
    {VexoProductPalette::deepCobalt, {29, 78, 137}, {22, 51, 94}, {13, 28, 56}, {92, 196, 255},
     {{{0.114, 0.306, 0.537}, {0.086, 0.2, 0.369}, {0.051, 0.11, 0.22}}}},
    {VexoProductPalette::deepIndigo, {36, 52, 122}, {24, 35, 86}, {13, 20, 51}, {124, 164, 255},
     {{{0.141, 0.204, 0.478}, {0.094, 0.137, 0.337}, {0.051, 0.078, 0.2}}}},
    {VexoProductPalette::deepAbyss, {31, 74, 92}, {21, 52, 69}, {12, 31, 43}, {102, 217, 239},
     {{{0.122, 0.29, 0.361}, {0.082, 0.204, 0.271}, {0.047, 0.122, 0.169}}}},
    {VexoProductPalette::deepCoral, {110, 31, 99}, {71, 22, 69}, {36, 11, 38}, {244, 114, 208},
     {{{0.431, 0.122, 0.388}, {0.278, 0.086, 0.271}, {0.141, 0.043, 0.149}}}},
    {VexoProductPalette::deepCyan, {13, 86, 104}, {11, 58, 74}, {7, 32, 43}, {56, 232, 255},
     {{{0.051, 0.337, 0.408}, {0.043, 0.227, 0.29}, {0.027, 0.125, 0.169}}}},
}};

// Fails the build when a row is out of order or names the wrong palette. Each of the 9 rows is
// compared with the case at the same index of allCases.
constexpr bool rowsFollowDeclarationOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].palette != allCases<VexoProductPalette>()[i]) return false;
    }
    return true;
}
static_assert(rowsFollowDeclarationOrder(), "one colour row per palette, in declaration order");

// Casts the palette straight to an index; this is valid only because of the static_assert above.
const PaletteRow& row(VexoProductPalette palette) { return kRows[static_cast<std::size_t>(palette)]; }

QColor color(Triple t) { return colorFromRGB(t.r, t.g, t.b); }

}  // namespace

VexoProductPaletteColors::GroundStops VexoProductPaletteColors::groundStops(VexoProductPalette palette) {
    const auto& r = row(palette);
    return {color(r.topLeft), color(r.middle), color(r.bottomRight)};
}

QColor VexoProductPaletteColors::accentColor(VexoProductPalette palette) { return color(row(palette).accent); }

std::array<VexoProductPaletteColors::RGB, 3> VexoProductPaletteColors::rgbStops(VexoProductPalette palette) {
    return row(palette).rgbStops;
}

}  // namespace vexo
