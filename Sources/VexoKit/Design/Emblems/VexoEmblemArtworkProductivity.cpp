#include "VexoKit/Design/Emblems/VexoEmblemArtworkProductivity.hpp"

#include "VexoKit/Design/Emblems/VexoEmblemDrawing.hpp"

namespace vexo {
namespace {

using P = VexoEmblemPrimitive;
using I = P::Ink;
using Id = VexoAppIdentity;

const std::vector<VexoEmblemDrawing>& productivityDrawings() {
    static const std::vector<VexoEmblemDrawing> table{
        // Dashboard of four tiles.
        {Id::vexoBench, nullptr,
         {P::rect(22, 22, 34, 24, 6, I::primary), P::rect(28, 32, 20, 4.5, 2.25, I::cutout, 0.65),
          P::rect(60, 22, 18, 24, 6, I::accent), P::rect(22, 50, 18, 28, 6, I::mid), P::rect(44, 50, 34, 28, 6, I::mid)}},
        // Two pages, the front one lined, with an arrow badge.
        {Id::snipCarry, nullptr,
         {P::rect(22, 20, 34, 44, 6, I::mid), P::rect(32, 32, 36, 46, 6, I::primary),
          P::rect(38, 48, 24, 3.6, 1.8, I::cutout, 0.75), P::rect(38, 57, 24, 3.6, 1.8, I::cutout, 0.6),
          P::rect(38, 66, 15, 3.6, 1.8, I::cutout, 0.6), P::circle(67, 31, 11, I::accent),
          P::figure("M 62 36 L 72 26 M 65 26 L 72 26 L 72 33", I::cutout, 1).stroked(3.2)}},
        // Ring around a dim disc, crossed by a slash.
        {Id::metaScour, nullptr,
         {P::circle(50, 50, 27, I::soft), P::circle(50, 50, 27, I::primary).stroked(5), P::circle(50, 50, 15, I::mid),
          P::figure("M 31 69 L 69 31", I::cutout, 1).stroked(11), P::figure("M 31 69 L 69 31", I::accentOrWhite).stroked(5.5)}},
        // Stack of trays.
        {Id::roomSort, nullptr,
         {P::rect(32, 22, 36, 12, 4, I::primaryAlpha, 0.28), P::rect(27, 36, 46, 14, 4.5, I::mid),
          P::rect(22, 52, 56, 26, 6, I::primary), P::rect(40, 60, 20, 6, 3, I::onPrimaryAccent)}},
        // Text field with a cursor above two bars and a dot.
        {Id::labelFlock, nullptr,
         {P::rect(20, 22, 60, 26, 8, I::soft), P::rect(20, 22, 60, 26, 8, I::primary).stroked(3),
          P::rect(28, 32, 24, 6, 3, I::primary), P::rect(57, 29, 4, 12, 2, I::accent), P::rect(22, 57, 42, 6, 3, I::mid),
          P::rect(22, 69, 30, 6, 3, I::mid), P::circle(72, 66, 5.5, I::accent)}},
        // Open tray holding a box, an arrow dropping in.
        {Id::stashBay, nullptr,
         {P::rect(36, 44, 28, 22, 4, I::mid), P::figure("M 50 21 L 50 37 M 42 30 L 50 38 L 58 30", I::accentOrWhite).stroked(5),
          P::figure("M 22 52 L 22 74 L 78 74 L 78 52", I::primary).stroked(6)}},
        // Command-key sign around a square.
        {Id::vexoStarter, nullptr,
         {P::figure("M 42 34 L 42 66 M 58 34 L 58 66 M 34 42 L 66 42 M 34 58 L 66 58", I::primary).stroked(5),
          P::arc(34, 34, 8, 0, 270, 5, I::primary), P::arc(66, 34, 8, 180, -270, 5, I::primary),
          P::arc(34, 66, 8, 0, -270, 5, I::primary), P::arc(66, 66, 8, 180, 270, 5, I::primary),
          P::rect(44.5, 44.5, 11, 11, 2, I::accentOrMid)}},
        // Board with a fastener and three lines.
        {Id::vexoClasp, nullptr,
         {P::rect(25, 26, 50, 54, 7, I::primary), P::rect(38, 18, 24, 14, 5, I::accent).withHalo(),
          P::rect(33, 44, 34, 4, 2, I::cutout, 0.85), P::rect(33, 54, 34, 4, 2, I::cutout, 0.7),
          P::rect(33, 64, 22, 4, 2, I::cutout, 0.55)}},
        // Writing block with three lines and a tag.
        {Id::vexoSlate, nullptr,
         {P::rect(22, 22, 56, 56, 9, I::primary), P::rect(30, 31, 40, 4.5, 2.25, I::cutout, 0.75),
          P::rect(30, 41, 28, 4.5, 2.25, I::cutout, 0.55), P::rect(30, 51, 36, 4.5, 2.25, I::cutout, 0.9),
          P::rect(50, 62, 20, 9, 4.5, I::onPrimaryAccent)}},
        // Lined page with a badge bearing a cross.
        {Id::vexoJotter, nullptr,
         {P::rect(22, 19, 42, 56, 7, I::primary), P::rect(29, 30, 28, 4, 2, I::cutout, 0.72),
          P::rect(29, 40, 28, 4, 2, I::cutout, 0.72), P::rect(29, 50, 18, 4, 2, I::cutout, 0.56),
          P::circle(65, 65, 13, I::accent).withHalo(), P::figure("M 65 58.5 L 65 71.5 M 58.5 65 L 71.5 65", I::cutout, 1).stroked(3.6)}},
        // Magnifying glass.
        {Id::vexoSeek, nullptr,
         {P::figure("M 58 58 L 75 75", I::primary).stroked(9), P::circle(44, 44, 19, I::primary).stroked(6),
          P::circle(44, 44, 16, I::soft), P::arc(44, 44, 10.5, 100, 70, 3.6, I::accent)}},
        // One node joined to two.
        {Id::vexoStream, nullptr,
         {P::figure("M 32 50 L 68 30 M 32 50 L 68 70", I::mid).stroked(4), P::circle(32, 50, 10, I::primary),
          P::circle(68, 30, 8, I::accent), P::circle(68, 70, 8, I::primary)}},
        // Layout of a tall tile and two squares.
        {Id::vexoScene, nullptr,
         {P::rect(22, 22, 26, 56, 7, I::primary), P::rect(52, 22, 26, 26, 7, I::accent), P::rect(52, 52, 26, 26, 7, I::mid)}},
        // Three fanned cards.
        {Id::vexoFolio, nullptr,
         {P::rect(34, 18, 44, 40, 6, I::primaryAlpha, 0.26), P::rect(28, 25, 44, 44, 6, I::mid),
          P::rect(22, 32, 46, 46, 7, I::primary), P::rect(29, 48, 24, 5, 2.5, I::onPrimaryAccent),
          P::rect(29, 58, 32, 5, 2.5, I::cutout, 0.7)}},
        // Speech bubble with three dots over two bars.
        {Id::vexoFizz, nullptr,
         {P::rect(22, 20, 56, 36, 13, I::primary), P::figure("M 33 52 L 29 64 L 45 54 Z", I::primary),
          P::circle(37, 38, 4, I::cutout, 1), P::circle(50, 38, 4, I::onPrimaryAccent), P::circle(63, 38, 4, I::cutout, 1),
          P::rect(22, 69, 34, 6, 3, I::mid), P::rect(60, 69, 18, 6, 3, I::accent)}},
        // Screen with a pill at its top edge, on a stand.
        {Id::vexoBrow, nullptr,
         {P::rect(20, 26, 60, 40, 8, I::soft), P::rect(20, 26, 60, 40, 8, I::primary).stroked(3),
          P::rect(35, 19, 30, 13, 6.5, I::primary), P::circle(42.5, 25.5, 3, I::onPrimaryAccent),
          P::rect(48, 23.7, 11, 3.6, 1.8, I::cutout, 0.85), P::rect(36, 70, 28, 5, 2.5, I::mid)}},
        // Stopwatch with a progress arc.
        {Id::vexoHush, nullptr,
         {P::rect(44, 17, 12, 7, 2.5, I::primary), P::circle(50, 53, 24, I::soft), P::circle(50, 53, 24, I::mid).stroked(5),
          P::arc(50, 53, 24, 90, -135, 5, I::accentOrWhite), P::figure("M 50 53 L 50 38 M 50 53 L 60 59", I::primary).stroked(3.6),
          P::circle(50, 53, 3.6, I::accent)}},
        // Checklist card before a dim card, with a check badge.
        {Id::vexoDeck, nullptr,
         {P::rect(34, 18, 42, 46, 6, I::mid), P::rect(22, 27, 42, 51, 7, I::primary),
          P::circle(30.5, 38, 3, I::onPrimaryAccent), P::rect(37, 36, 20, 4, 2, I::cutout, 0.88),
          P::circle(30.5, 49, 3, I::cutout, 0.75), P::rect(37, 47, 20, 4, 2, I::cutout, 0.72),
          P::rect(37, 58, 12, 4, 2, I::cutout, 0.55), P::circle(65, 66, 12, I::accent).withHalo(),
          P::figure("M 59.5 66 L 63.5 70 L 70.5 62", I::cutout, 1).stroked(3.6)}},
        // Cup on a saucer with steam.
        {Id::vexoRouse, nullptr,
         {P::figure("M 38 35 C 34 30 42 26 38 20 M 50 35 C 46 30 54 26 50 20 M 62 35 C 58 30 66 26 62 20", I::accent).stroked(3.2),
          P::figure("M 27 40 L 67 40 L 65 61 C 64 67 59 71 53 71 L 41 71 C 35 71 30 67 29 61 Z", I::primary),
          P::arc(67, 50, 7.5, 90, -180, 4.5, I::primary), P::rect(20, 74, 60, 6, 3, I::mid)}},
        // Two toggle switches, the upper one on.
        {Id::vexoTuner, nullptr,
         {P::rect(22, 24, 56, 24, 12, I::primary), P::circle(66, 36, 8.5, I::cutout, 1), P::circle(66, 36, 4.5, I::accent),
          P::rect(22, 54, 56, 24, 12, I::primaryAlpha, 0.32), P::circle(34, 66, 8.5, I::primary)}},
        // Crossed rod and wrench.
        {Id::vexoWorkshop, nullptr,
         {P::figure("M 31 31 L 72 72", I::accent).stroked(6), P::circle(28, 28, 7, I::accent),
          P::figure("M 32 68 L 59 41", I::cutout, 1).stroked(15), P::figure("M 32 68 L 59 41", I::primary).stroked(8.5),
          P::circle(64, 36, 12, I::primary), P::rect(64, 31.5, 15, 9, 2, I::cutout, 1).turned(-45, 64, 36)}},
        // Circular refresh arrow around an upward arrow.
        {Id::vexoRenew, nullptr,
         {P::arc(50, 50, 24, 120, 300, 6, I::primary), P::figure("M 55.9 25.7 L 67.2 24.1 L 60.2 36.3 Z", I::primary),
          P::figure("M 50 62 L 50 40 M 42 48 L 50 40 L 58 48", I::accent).stroked(5)}},
        // Three stacked slabs with a fastener band.
        {Id::vexoPack, nullptr,
         {P::rect(24, 22, 52, 16, 5, I::primary), P::rect(24, 42, 52, 16, 5, I::mid), P::rect(24, 62, 52, 16, 5, I::primary),
          P::rect(44, 18, 12, 64, 4, I::accent).withHalo(), P::rect(47, 45, 6, 10, 3, I::cutout, 1)}},
        // Hub with six spokes to alternating nodes.
        {Id::vexoSage, nullptr,
         {P::figure("M 50 50 L 50 25", I::mid).stroked(3.5).repeated(6), P::circle(50, 25, 6, I::primary).repeated(3),
          P::circle(50, 25, 6, I::accent).turned(60).repeated(3), P::circle(50, 50, 11, I::primary),
          P::circle(50, 50, 5.5, I::cutout, 1).stroked(2.4)}},
        // Envelope with a letter behind it.
        {Id::vexoPost, nullptr,
         {P::rect(32, 18, 36, 34, 4, I::accentOrMid), P::rect(20, 36, 60, 40, 7, I::primary).withHalo(),
          P::figure("M 25 42 L 50 60 L 75 42", I::cutout, 1).stroked(4)}},
        // Grid of cells under a header bar.
        {Id::vexoGrid, nullptr,
         {P::rect(20, 21, 60, 12, 4, I::primary), P::rect(20, 38, 18, 18, 4, I::mid), P::rect(41, 38, 18, 18, 4, I::accent),
          P::rect(62, 38, 18, 18, 4, I::mid), P::rect(20, 59, 18, 18, 4, I::primaryAlpha, 0.28),
          P::rect(41, 59, 18, 18, 4, I::mid), P::rect(62, 59, 18, 18, 4, I::primaryAlpha, 0.28)}},
        // Window of two panes before a dim back panel.
        {Id::vexoBrowse, nullptr,
         {P::rect(30, 19, 50, 40, 7, I::mid), P::rect(20, 30, 22, 48, 6, I::primary),
          P::rect(45, 30, 35, 48, 6, I::primaryAlpha, 0.75), P::rect(51, 40, 23, 5, 2.5, I::onPrimaryAccent),
          P::rect(51, 50, 17, 5, 2.5, I::cutout, 0.7)}},
    };
    return table;
}

}  // namespace

bool VexoEmblemArtworkProductivity::draw(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone) {
    return VexoEmblemDrawing::drawFrom(productivityDrawings(), identity, painter, tone);
}

}  // namespace vexo
