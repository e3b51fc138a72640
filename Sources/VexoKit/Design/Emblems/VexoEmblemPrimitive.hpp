#pragma once

#include <span>

class QPainter;

namespace vexo {

struct VexoEmblemTone;
struct VexoFlatPaint;

/// One step of an emblem drawing, in the 100 × 100 y-down design space: a filled or stroked
/// rounded rectangle, ellipse, path or arc, with the tone paint it takes. The artwork groups
/// keep their drawings as tables of these; `draw` runs one table.
struct VexoEmblemPrimitive {
    enum class Shape { roundedRect, ellipse, path, arc };

    /// Which of the tone's paints the step takes; the last five choose by the white-glass flag.
    enum class Ink {
        primary,
        accent,
        mid,
        soft,
        stroke,
        primaryAlpha,     // value: alpha
        accentAlpha,      // value: alpha
        onPrimaryAccent,
        cutout,           // value: strength
        accentOrWhite,    // accent; the primary white on white glass
        accentOrMid,      // accent; `mid` on white glass
        accentOrCut,      // accent; a cut-out of strength value on white glass
        primaryAlphaPair, // primary at value; at glassValue on white glass
        accentOrPrimary,  // accent at value; primary at glassValue on white glass
    };

    Shape shape = Shape::roundedRect;
    /// roundedRect: x, y, w, h, radius; ellipse: x, y, w, h; arc: centre x, y, radius, start
    /// and sweep in degrees (0 at three o'clock, positive counter-clockwise on screen).
    double box[5]{};
    /// path: "M x y", "L x y", "C x1 y1 x2 y2 x y", "Z"; a letter holds for the numbers after it.
    const char* path = nullptr;
    /// 0 fills; anything else strokes with this width.
    double strokeWidth = 0;
    Ink ink = Ink::primary;
    double value = 0;
    double glassValue = 0;
    /// On white glass, first cut a copy enlarged by this much on each side (0: none).
    double halo = 0;
    /// Drawn turned by `turn` degrees (clockwise on screen) about the pivot, `copies` times,
    /// each copy turned 360 / copies further.
    double turn = 0;
    double pivotX = 50, pivotY = 50;
    int copies = 1;

    // Builders, one per shape: the last arguments name the ink.
    static VexoEmblemPrimitive rect(double x, double y, double w, double h, double r, Ink ink, double value = 0);
    static VexoEmblemPrimitive circle(double cx, double cy, double r, Ink ink, double value = 0);
    static VexoEmblemPrimitive ellipse(double x, double y, double w, double h, Ink ink, double value = 0);
    static VexoEmblemPrimitive figure(const char* path, Ink ink, double value = 0);
    static VexoEmblemPrimitive arc(double cx, double cy, double r, double startDegrees, double sweepDegrees,
                                   double width, Ink ink, double value = 0);

    VexoEmblemPrimitive stroked(double width) const;
    VexoEmblemPrimitive withHalo(double grow = 2.5) const;
    VexoEmblemPrimitive turned(double degrees, double px = 50, double py = 50) const;
    VexoEmblemPrimitive repeated(int count, double px = 50, double py = 50) const;
    VexoEmblemPrimitive glass(double glassAlpha) const;

    /// The paint the step takes with this tone.
    VexoFlatPaint paint(const VexoEmblemTone& tone) const;

    /// Runs the steps in order, each in its own saved painter state.
    static void draw(QPainter& painter, const VexoEmblemTone& tone, std::span<const VexoEmblemPrimitive> steps);
};

}  // namespace vexo
