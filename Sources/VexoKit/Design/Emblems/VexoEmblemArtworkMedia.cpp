/*
 * Holds the emblem drawings for the picture, film, sound and print group and paints one on request
 * by handing its table to VexoEmblemDrawing::drawFrom. Each entry names an identity, an optional
 * shared base from VexoFlatDraw, and the primitive steps laid over that base. Only vexoPaper uses
 * a base, foldedSheet, so its own steps are just the three text bars. The table is built on the
 * first call and is not changed afterwards.
 */
#include "VexoKit/Design/Emblems/VexoEmblemArtworkMedia.hpp"

#include "VexoKit/Design/Emblems/VexoEmblemDrawing.hpp"
#include "VexoKit/Design/Emblems/VexoFlatDraw.hpp"

namespace vexo {
namespace {

using P = VexoEmblemPrimitive;
using I = P::Ink;
using Id = VexoAppIdentity;

// Returns a reference to a function-local static, so the vector is constructed once, on the first
// call, and the language guards that construction against concurrent first calls. Later calls
// reuse the same vector, and the reference stays valid for the rest of the program.
const std::vector<VexoEmblemDrawing>& mediaDrawings() {
    // Holds fifteen entries, each for a different identity. Lookup takes the first entry whose
    // identity matches, so an identity repeated further down would never be drawn, and an identity
    // left out makes draw return false. Apart from that, entry order has no effect on the result.
    // vexoTransmute writes its arc and arrowhead once in I::primary and repeats both in I::mid
    // with .turned(180) for the second arrow, so editing one arrow's numbers means editing the
    // matching copy too.
    static const std::vector<VexoEmblemDrawing> table{
        // Framed picture with two mountains and a sun.
        {Id::vexoGlance, nullptr,
         {P::rect(20, 24, 60, 52, 8, I::primary), P::figure("M 26 70 L 42 47 L 57 70 Z", I::cutout, 0.88),
          P::figure("M 47 70 L 61 53 L 74 70 Z", I::cutout, 0.54), P::circle(63, 37, 6, I::onPrimaryAccent)}},
        // Four corner brackets around a disc.
        {Id::vexoSnap, nullptr,
         {P::figure("M 22 36 L 22 22 L 36 22 M 64 22 L 78 22 L 78 36 M 78 64 L 78 78 L 64 78 M 36 78 L 22 78 L 22 64",
                   I::primary).stroked(5),
          P::circle(50, 50, 15, I::mid), P::circle(50, 50, 6, I::accentOrWhite)}},
        // Iris of six blades.
        {Id::vexoLens, nullptr,
         {P::circle(50, 50, 28, I::primary), P::figure("M 58.66 45 L 33.1 30.25", I::cutout, 1).stroked(2.6).repeated(6),
          P::circle(50, 50, 7, I::accent)}},
        // Timeline of clips with a playhead.
        {Id::vexoTrim, nullptr,
         {P::rect(20, 29, 30, 10, 3, I::primary), P::rect(53, 29, 27, 10, 3, I::primaryAlpha, 0.38),
          P::rect(20, 45, 18, 10, 3, I::primaryAlpha, 0.32), P::rect(41, 45, 39, 10, 3, I::primary),
          P::rect(20, 61, 44, 10, 3, I::primaryAlpha, 0.24), P::rect(67, 61, 13, 10, 3, I::primaryAlpha, 0.38),
          P::figure("M 46 26 L 46 77", I::accentOrWhite).stroked(3),
          P::figure("M 40 18 L 52 18 L 52 22 L 46 27 L 40 22 Z", I::accentOrWhite)}},
        // Video frame with a play triangle and a progress bar.
        {Id::vexoReel, nullptr,
         {P::rect(20, 22, 60, 56, 9, I::primary), P::figure("M 43 31 L 60 41.5 L 43 52 Z", I::cutout, 1),
          P::rect(28, 62, 44, 5, 2.5, I::cutout, 0.45), P::rect(28, 62, 24, 5, 2.5, I::onPrimaryAccent)}},
        // Two arrows chasing each other around a diamond.
        {Id::vexoTransmute, nullptr,
         {P::arc(50, 50, 24, 160, -130, 5, I::primary), P::figure("M 74.6 44.6 L 76.4 32.5 L 64.2 38.5 Z", I::primary),
          P::arc(50, 50, 24, 160, -130, 5, I::mid).turned(180),
          P::figure("M 74.6 44.6 L 76.4 32.5 L 64.2 38.5 Z", I::mid).turned(180),
          P::figure("M 50 40 L 60 50 L 50 60 L 40 50 Z", I::accent)}},
        // Page with a folded corner and text lines.
        {Id::vexoPaper, &VexoFlatDraw::foldedSheet,
         {P::rect(34, 47, 32, 4, 2, I::cutout, 0.55), P::rect(34, 56, 32, 4, 2, I::cutout, 0.55),
          P::rect(34, 65, 20, 4, 2, I::cutout, 0.55)}},
        // Open book with a lined page and a bookmark.
        {Id::vexoLeaf, nullptr,
         {P::figure("M 48 28 C 40 23 30 22 20 24 L 20 72 C 30 70 40 71 48 76 Z", I::primary),
          P::figure("M 52 28 C 60 23 70 22 80 24 L 80 72 C 70 70 60 71 52 76 Z", I::mid),
          P::figure("M 26 35 C 32 34 37 34 42 36.5 M 26 45 C 32 44 37 44 42 46.5", I::cutout, 0.7).stroked(2.6),
          P::figure("M 26 55 C 32 54 37 54 42 56.5", I::cutout, 0.55).stroked(2.6),
          P::figure("M 62 25 L 71 24 L 71 46 L 66.5 41 L 62 46 Z", I::accentOrWhite)}},
        // Three faders.
        {Id::vexoFader, nullptr,
         {P::rect(29, 20, 6, 60, 3, I::primaryAlpha, 0.24), P::rect(47, 20, 6, 60, 3, I::primaryAlpha, 0.24),
          P::rect(65, 20, 6, 60, 3, I::primaryAlpha, 0.24), P::rect(29, 52, 6, 28, 3, I::accent),
          P::rect(47, 36, 6, 44, 3, I::accent), P::rect(65, 62, 6, 18, 3, I::accent),
          P::rect(23, 47, 18, 10, 5, I::primaryAlpha, 0.8), P::rect(41, 31, 18, 10, 5, I::primary),
          P::rect(59, 57, 18, 10, 5, I::primary)}},
        // Two beamed eighth notes.
        {Id::vexoMelo, nullptr,
         {P::ellipse(25, 60, 19, 14, I::primary), P::ellipse(55, 54, 19, 14, I::primary),
          P::figure("M 41.5 64 L 41.5 30 M 71.5 58 L 71.5 24", I::primary).stroked(4.5),
          P::figure("M 39.5 25 L 73.5 19 L 73.5 29 L 39.5 35 Z", I::accent)}},
        // Microphone on a stand with sound marks.
        {Id::vexoSpeak, nullptr,
         {P::rect(40, 18, 20, 36, 10, I::primary), P::arc(50, 42, 16, 180, 180, 4, I::mid),
          P::figure("M 50 58 L 50 71 M 40 73 L 60 73", I::mid).stroked(4),
          P::arc(50, 36, 27, 155, 50, 3.6, I::accent), P::arc(50, 36, 27, -25, 50, 3.6, I::accent)}},
        // Row of bars of varying height.
        {Id::vexoRipple, nullptr,
         {P::figure("M 23 45 L 23 55 M 41 34 L 41 66 M 59 34 L 59 66 M 77 45 L 77 55", I::mid).stroked(5.5),
          P::figure("M 32 39 L 32 61 M 68 39 L 68 61", I::primary).stroked(5.5),
          P::figure("M 50 26 L 50 74", I::accentOrWhite).stroked(5.5)}},
        // Curve with handles and anchors.
        {Id::vexoEasel, nullptr,
         {P::figure("M 24 68 L 34 26 M 76 32 L 66 74", I::mid).stroked(2.2),
          P::figure("M 24 68 C 34 26 66 74 76 32", I::primary).stroked(4.5), P::circle(34, 26, 4.5, I::accent),
          P::circle(66, 74, 4.5, I::accent), P::rect(19, 63, 10, 10, 2, I::primary), P::rect(71, 27, 10, 10, 2, I::primary)}},
        // Three tiles crossed by a ruler.
        {Id::vexoDraft, nullptr,
         {P::rect(22, 22, 24, 24, 5, I::mid), P::rect(54, 22, 24, 24, 5, I::accent), P::rect(22, 54, 24, 24, 5, I::mid),
          P::rect(17, 40, 66, 20, 5, I::cutout, 1).turned(-45), P::rect(20, 43, 60, 14, 3, I::primary).turned(-45),
          P::figure("M 29 43 L 29 50 M 39.5 43 L 39.5 47.5 M 50 43 L 50 50 M 60.5 43 L 60.5 47.5 M 71 43 L 71 50",
                   I::cutout, 0.88)
              .stroked(2.4)
              .turned(-45)}},
        // Camera body with a lens.
        {Id::vexoPrint, nullptr,
         {P::rect(36, 23, 28, 14, 5, I::mid), P::rect(20, 32, 60, 44, 9, I::primary),
          P::circle(50, 54, 12, I::cutout, 1).stroked(4), P::circle(50, 54, 5, I::onPrimaryAccent),
          P::circle(70, 41, 3, I::cutout, 1)}},
    };
    // The vector converts implicitly to the std::span<const VexoEmblemDrawing> that drawFrom
    // takes, without copying the entries, and the static keeps that span from dangling.
    return table;
}

}  // namespace

// A false result means drawFrom found no matching entry and neither painted nor changed the
// painter. vexoAtelier has no entry in the table, so it always gets false here.
bool VexoEmblemArtworkMedia::draw(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone) {
    // The tone is passed on unchanged, and nothing here reads it.
    return VexoEmblemDrawing::drawFrom(mediaDrawings(), identity, painter, tone);
}

}  // namespace vexo
