/*
 * Holds the emblem drawings for the system and network group and paints one on request by passing
 * its table to VexoEmblemDrawing::drawFrom. Each entry pairs an identity with an optional shared
 * base from VexoFlatDraw and a list of primitive steps; the base, when present, is painted before
 * the steps and inside its own save and restore. Drawings built on the plain shield take it from
 * the file's shield path as their first step instead of from a base. The table is built once, on
 * the first call, and draw only reads it.
 */
#include "VexoKit/Design/Emblems/VexoEmblemArtworkSystemNet.hpp"

#include "VexoKit/Design/Emblems/VexoEmblemDrawing.hpp"
#include "VexoKit/Design/Emblems/VexoFlatDraw.hpp"

namespace vexo {
namespace {

using P = VexoEmblemPrimitive;
using I = P::Ink;
using Id = VexoAppIdentity;

/// The plain shield several drawings stand on.
constexpr const char* shield = "M 50 20 L 74 29 C 74 52 66 68 50 80 C 34 68 26 52 26 29 Z";

// Returns a reference to a function-local static, so the vector and every primitive in it are
// constructed once, on the first call, and the language guards that construction against
// concurrent first calls. Every later draw reuses the same entries instead of rebuilding them. The
// reference stays valid until the program ends, so the span formed from it in drawFrom can never
// outlive the data.
const std::vector<VexoEmblemDrawing>& systemNetDrawings() {
    // Holds thirty-three entries, each for a different identity. Lookup takes the first match, so
    // a duplicate identity further down would never be drawn. vexoOnion, vexoBackdrop and
    // vexoArchive start with P::figure(shield, I::primary), so changing that path reshapes all
    // three. vexoAegis draws its own crest path, while vexoNames, vexoKeyring and vexoTunnel take
    // their shield from VexoFlatDraw::splitShield and list only the marks on top of it. vexoAfar
    // likewise gets its screen from displayFrame and lists only its two arrows. Several entries
    // list one shape twice, once filled with I::soft and once .stroked; vexoShell strokes its
    // outline with I::stroke.
    static const std::vector<VexoEmblemDrawing> table{
        // Open ring with an accent arc around a diamond.
        {Id::vexoSweep, nullptr,
         {P::arc(50, 50, 27, 110, 250, 6, I::primary), P::arc(50, 50, 27, 22, 52, 6, I::accent),
          P::figure("M 50 35 L 65 50 L 50 65 L 35 50 Z", I::primary), P::figure("M 50 44 L 56 50 L 50 56 L 44 50 Z", I::cutout, 1)}},
        // Chip with pins on four sides.
        {Id::vexoMemra, nullptr,
         {P::figure("M 39 20 L 39 80 M 50 20 L 50 80 M 61 20 L 61 80 M 20 39 L 80 39 M 20 50 L 80 50 M 20 61 L 80 61",
                   I::mid).stroked(4),
          P::rect(28, 28, 44, 44, 8, I::primary), P::rect(40, 40, 20, 20, 4, I::onPrimaryAccent)}},
        // Heartbeat line across a ring, a dot on its peak.
        {Id::vexoKesra, nullptr,
         {P::ellipse(24.5, 24.5, 51, 51, I::soft), P::ellipse(24.5, 24.5, 51, 51, I::primary).stroked(4.2),
          P::figure("M 27 52 L 37 52 L 43 36 L 51 63 L 57 45 L 62 52 L 73 52", I::primary).stroked(4),
          P::ellipse(39.8, 32.8, 6.4, 6.4, I::accent)}},
        // Octagon with a cross.
        {Id::vexoHalt, nullptr,
         {P::figure("M 38.5 22.3 L 61.5 22.3 L 77.7 38.5 L 77.7 61.5 L 61.5 77.7 L 38.5 77.7 L 22.3 61.5 L 22.3 38.5 Z",
                   I::primary),
          P::figure("M 40 40 L 60 60 M 60 40 L 40 60", I::cutout, 1).stroked(6.5)}},
        // Battery with a bolt.
        {Id::vexoCharge, nullptr,
         {P::rect(19, 34, 56, 32, 8, I::soft), P::rect(19, 34, 56, 32, 8, I::primary).stroked(4),
          P::rect(78, 44, 4.5, 12, 2.25, I::primary),
          P::figure("M 50 38 L 37 52 L 46 52 L 42 62 L 57 47 L 48 47 L 52 38 Z", I::accentOrWhite)}},
        // Two screens, the front one with a ring, on a stand.
        {Id::vexoScreen, nullptr,
         {P::rect(34, 19, 46, 32, 6, I::mid), P::rect(20, 31, 48, 34, 6, I::primary).withHalo(),
          P::circle(44, 48, 8, I::cutout, 1).stroked(3), P::circle(44, 48, 3.2, I::accent),
          P::rect(33, 69, 22, 5, 2.5, I::primaryAlpha, 0.8)}},
        // Mouse with a wheel and two signal arcs.
        {Id::vexoKeys, nullptr,
         {P::rect(27, 36, 30, 44, 15, I::primary), P::rect(39.5, 43, 5, 11, 2.5, I::onPrimaryAccent),
          P::figure("M 30 58 L 54 58", I::cutout, 0.5).stroked(2), P::arc(57, 38, 9, 0, 90, 3.6, I::accent),
          P::arc(57, 38, 17, 5, 80, 3.6, I::mid)}},
        // Four tiles, one with a bar, the accent one with a dot.
        {Id::vexoPilotWeb, nullptr,
         {P::rect(22, 22, 26, 26, 6, I::primary), P::rect(28, 33, 14, 4.5, 2.25, I::cutout, 0.55),
          P::rect(52, 22, 26, 26, 6, I::primaryAlpha, 0.36), P::rect(22, 52, 26, 26, 6, I::primaryAlpha, 0.36),
          P::rect(52, 52, 26, 26, 6, I::accentAlpha, 0.95), P::circle(65, 65, 4.5, I::cutout, 0.65)}},
        // Screen on a stand with two opposed arrows.
        {Id::vexoAfar, &VexoFlatDraw::displayFrame,
         {P::figure("M 33 38 L 63 38 M 56 32 L 63 38 L 56 44", I::primary).stroked(4),
          P::figure("M 67 51 L 37 51 M 44 45 L 37 51 L 44 57", I::accent).stroked(4)}},
        // Tall device sending arcs to a bar.
        {Id::vexoTether, nullptr,
         {P::rect(21, 24, 23, 52, 6, I::primary), P::rect(28.5, 67, 8, 3.5, 1.75, I::cutout, 0.75),
          P::arc(46, 50, 9, -50, 100, 3.6, I::accent), P::arc(46, 50, 17, -45, 90, 3.6, I::accent),
          P::rect(70, 26, 8, 48, 4, I::mid)}},
        // Dot with three signal arcs.
        {Id::vexoGlint, nullptr,
         {P::arc(30, 70, 42, 0, 90, 5, I::mid), P::arc(30, 70, 29, 0, 90, 5, I::primary),
          P::arc(30, 70, 16, 0, 90, 5, I::accent), P::circle(30, 70, 6, I::primary)}},
        // Antenna mast with arcs on both sides.
        {Id::vexoWeft, nullptr,
         {P::arc(50, 35, 12, 135, 90, 4, I::accent), P::arc(50, 35, 22, 140, 80, 4, I::mid),
          P::arc(50, 35, 12, -45, 90, 4, I::accentOrWhite), P::arc(50, 35, 22, -40, 80, 4, I::mid),
          P::figure("M 50 40 L 50 77 M 40 77 L 60 77", I::primary).stroked(5), P::circle(50, 35, 6, I::primary)}},
        // Split shield with three joined nodes.
        {Id::vexoNames, &VexoFlatDraw::splitShield,
         {P::figure("M 36 48 L 64 48", I::cutout, 1).stroked(3), P::circle(36, 48, 5, I::cutout, 1),
          P::circle(64, 48, 5, I::cutout, 1), P::circle(50, 48, 6, I::accent)}},
        // Globe with a diamond badge.
        {Id::vexoRelay, nullptr,
         {P::circle(46, 47, 26, I::soft), P::circle(46, 47, 26, I::primary).stroked(4),
          P::ellipse(34, 21, 24, 52, I::primary).stroked(3), P::figure("M 20 47 L 72 47", I::primary).stroked(3),
          P::figure("M 68 56 L 80 68 L 68 80 L 56 68 Z", I::accent).withHalo(),
          P::figure("M 68 63.5 L 72.5 68 L 68 72.5 L 63.5 68 Z", I::cutout, 1)}},
        // Shield with two rings.
        {Id::vexoOnion, nullptr,
         {P::figure(shield, I::primary), P::circle(50, 48, 15, I::cutout, 0.7).stroked(3),
          P::circle(50, 48, 8, I::cutout, 0.9).stroked(3), P::circle(50, 48, 3.2, I::onPrimaryAccent)}},
        // Downward arrow onto a bar.
        {Id::vexoFetcher, nullptr,
         {P::figure("M 40 19 L 50 26 L 60 19", I::accent).stroked(4.5),
          P::figure("M 50 32 L 50 62 M 37 50 L 50 63 L 63 50", I::primary).stroked(7), P::rect(24, 70, 52, 7, 3.5, I::mid)}},
        // Ring with opposed arrows.
        {Id::vexoSwarm, nullptr,
         {P::circle(50, 50, 28, I::soft), P::circle(50, 50, 28, I::primary).stroked(4),
          P::figure("M 42 35 L 42 64 M 35 57 L 42 64 L 49 57", I::primary).stroked(4.5),
          P::figure("M 58 65 L 58 36 M 51 43 L 58 36 L 65 43", I::accent).stroked(4.5)}},
        // Paper plane with speed bars.
        {Id::vexoLexi, nullptr,
         {P::figure("M 80 24 L 28 44 L 47 52 Z", I::primary), P::figure("M 80 24 L 47 52 L 56 73 Z", I::mid),
          P::figure("M 80 24 L 47 52", I::cutout, 1).stroked(2.4), P::figure("M 20 61 L 33 61 M 26 71 L 40 71", I::accent).stroked(4)}},
        // Console window with a prompt.
        {Id::vexoShell, nullptr,
         {P::rect(20, 24, 60, 52, 8, I::soft), P::rect(20, 24, 60, 52, 8, I::stroke).stroked(3),
          P::figure("M 32 40 L 42 50 L 32 60", I::primary).stroked(5), P::figure("M 48 60 L 64 60", I::accent).stroked(5)}},
        // Three row pills.
        {Id::vexoTable, nullptr,
         {P::rect(20, 22, 60, 15, 7.5, I::primary), P::rect(20, 42.5, 60, 15, 7.5, I::mid),
          P::rect(20, 63, 60, 15, 7.5, I::primary), P::circle(29, 29.5, 3, I::cutout, 1), P::circle(29, 50, 3, I::cutout, 1),
          P::circle(29, 70.5, 3, I::cutout, 1), P::rect(37, 27.5, 30, 4, 2, I::onPrimaryAccent)}},
        // Two rack slabs under signal arcs.
        {Id::vexoHost, nullptr,
         {P::arc(50, 40, 11, 40, 100, 3.5, I::accent), P::arc(50, 40, 20, 45, 90, 3.5, I::mid),
          P::rect(22, 44, 56, 14, 5, I::primary), P::rect(22, 62, 56, 14, 5, I::primary),
          P::circle(30, 51, 2.6, I::onPrimaryAccent), P::circle(30, 69, 2.6, I::cutout, 0.75),
          P::rect(38, 49.5, 22, 3, 1.5, I::cutout, 1), P::rect(38, 67.5, 22, 3, 1.5, I::cutout, 0.65)}},
        // Split shield with a keyhole.
        {Id::vexoKeyring, &VexoFlatDraw::splitShield,
         {P::circle(50, 44, 6.5, I::cutout, 1), P::figure("M 46.5 46 L 53.5 46 L 55.5 62 L 44.5 62 Z", I::cutout, 1),
          P::circle(50, 44, 2.6, I::accent)}},
        // Isometric box.
        {Id::vexoCrate, nullptr,
         {P::figure("M 50 20 L 76 33 L 50 46 L 24 33 Z", I::primary),
          P::figure("M 24 33 L 50 46 L 50 80 L 24 67 Z", I::primaryAlphaPair, 0.72).glass(0.65),
          P::figure("M 50 46 L 76 33 L 76 67 L 50 80 Z", I::accentOrPrimary, 0.92).glass(0.38),
          P::figure("M 56 53 L 70 46 M 56 62 L 70 55", I::cutout, 0.65).stroked(2.6)}},
        // Drive with an eject mark.
        {Id::vexoPlatter, nullptr,
         {P::rect(20, 30, 60, 40, 8, I::primary), P::figure("M 50 36 L 60 47 L 40 47 Z", I::cutout, 0.9),
          P::rect(40, 50, 20, 4, 2, I::cutout, 0.75), P::rect(28, 60, 26, 4.5, 2.25, I::onPrimaryAccent),
          P::circle(70, 62, 3, I::cutout, 1)}},
        // Branch graph.
        {Id::vexoCommit, nullptr,
         {P::figure("M 36 28 L 36 72", I::primary).stroked(5), P::figure("M 36 64 C 36 48 64 52 64 37", I::primary).stroked(5),
          P::circle(36, 27, 7.5, I::primary), P::circle(36, 73, 7.5, I::primary), P::circle(64, 30, 7.5, I::accent),
          P::circle(36, 27, 3.2, I::cutout, 1), P::circle(36, 73, 3.2, I::cutout, 1)}},
        // Shield with brick courses.
        {Id::vexoBackdrop, nullptr,
         {P::figure(shield, I::primary),
          P::figure("M 26 40 L 74 40 M 28 54 L 72 54 M 33 66 L 67 66 M 50 26 L 50 40 M 40 40 L 40 54 M 60 40 L 60 54 M 50 54 L 50 66",
                   I::cutout, 1)
              .stroked(2.4),
          P::rect(43, 43.5, 14, 7, 1.5, I::accentOrCut, 0.5)}},
        // Window on a base.
        {Id::vexoGuest, nullptr,
         {P::rect(18, 61, 64, 15, 6, I::mid), P::rect(28, 22, 44, 46, 7, I::primary).withHalo(),
          P::rect(41, 36, 18, 18, 3, I::cutout, 1), P::circle(50, 45, 4, I::accent)}},
        // Handset before a device.
        {Id::vexoDial, nullptr,
         {P::rect(40, 20, 38, 58, 8, I::mid), P::figure("M 27 30 C 23 48 31 64 46 73", I::primary).stroked(8).withHalo(),
          P::rect(20, 24, 14, 10, 4, I::primary).withHalo(), P::rect(41, 68, 12, 11, 4, I::primary).withHalo(),
          P::rect(52, 26, 16, 3.5, 1.75, I::cutout, 0.75), P::circle(60, 46, 8, I::cutout, 1).stroked(3),
          P::circle(60, 46, 3, I::accent)}},
        // Life ring with four bands.
        {Id::vexoLifeline, nullptr,
         {P::circle(50, 50, 22, I::primary).stroked(13), P::arc(50, 50, 22, 30, 30, 13, I::accentOrCut, 0.62).repeated(4)}},
        // Drive with a heartbeat in a ring.
        {Id::vexoVitals, nullptr,
         {P::rect(20, 26, 60, 48, 9, I::primary), P::circle(44, 46, 13, I::cutout, 0.42),
          P::figure("M 33 47 L 38 47 L 41 40 L 46 53 L 49 47 L 55 47", I::cutout, 1).stroked(2.6),
          P::rect(28, 64, 22, 4.5, 2.25, I::onPrimaryAccent), P::circle(70, 66, 3, I::cutout, 1)}},
        // Split shield with a diamond.
        {Id::vexoTunnel, &VexoFlatDraw::splitShield, {P::figure("M 50 38 L 60 50 L 50 62 L 40 50 Z", I::onPrimaryAccent)}},
        // Shield with a circular arrow and clock hands.
        {Id::vexoArchive, nullptr,
         {P::figure(shield, I::primary), P::arc(50, 48, 13, 100, 290, 3, I::cutout, 0.92),
          P::figure("M 59.3 38 L 65.5 40.8 L 58.5 44.8 Z", I::cutout, 0.92),
          P::figure("M 50 48 L 50 40 M 50 48 L 56 51", I::cutout, 1).stroked(2.6), P::circle(50, 48, 2.6, I::accent)}},
        // Crest with a crosshair.
        {Id::vexoAegis, nullptr,
         {P::figure("M 30 21 L 50 27 L 70 21 L 75 30 C 75 54 66 70 50 80 C 34 70 25 54 25 30 Z", I::primary),
          P::figure("M 50 35 L 50 67 M 34 51 L 66 51", I::cutout, 0.95).stroked(2.6),
          P::arc(50, 51, 11, 20, 140, 3.2, I::onPrimaryAccent), P::circle(50, 51, 4.6, I::cutout, 1),
          P::circle(50, 51, 2.4, I::accentOrWhite)}},
    };
    // The vector converts implicitly to the std::span<const VexoEmblemDrawing> that drawFrom
    // takes, so no entries are copied. Because the vector is static, that span stays valid for as
    // long as drawFrom runs.
    return table;
}

}  // namespace

// Returns true once the matching entry has been painted. It returns false, without painting or
// touching the painter, when no entry in this table carries the identity. The result depends only
// on table membership, not on the tone or the painter's state, so the same identity always gives
// the same answer.
bool VexoEmblemArtworkSystemNet::draw(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone) {
    // The tone is passed on unchanged to the entry's shared base and to its steps; nothing here
    // reads it.
    return VexoEmblemDrawing::drawFrom(systemNetDrawings(), identity, painter, tone);
}

}  // namespace vexo
