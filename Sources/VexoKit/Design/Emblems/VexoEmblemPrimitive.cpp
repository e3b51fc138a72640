/*
 * Builds emblem steps and draws them with a QPainter. The static builders and the chained
 * modifiers (`stroked`, `withHalo`, `turned`, `repeated`, `glass`) only fill in fields and return
 * copies; nothing is drawn until `draw` runs a table. For each step `draw` sets up the rotation of
 * each copy, then `drawOnce` optionally cuts a halo hole on white glass and paints the shape.
 * `outline` turns the step's box or path text into a QPainterPath, and `paint` maps the step's ink
 * to one of the tone's paints.
 */
#include "VexoKit/Design/Emblems/VexoEmblemPrimitive.hpp"

#include <cctype>
#include <cstdlib>
#include <vector>

#include <QPainter>
#include <QPainterPath>

#include "VexoKit/Design/Emblems/VexoEmblemTone.hpp"

namespace vexo {
namespace {

/// The path of the small path language: absolute M, L, C and Z.
QPainterPath parsePath(const char* text) {
    // Parses left to right, keeping the numbers read since the last letter; a letter first flushes
    // those numbers under the previous command. Example: "M 43 34 L 60 44.5 L 43 55 Z" gives
    // moveTo(43, 34), lineTo(60, 44.5), lineTo(43, 55), then closes the subpath.
    QPainterPath path;
    // The artwork fills by the nonzero winding rule: overlapping parts of one figure stay filled.
    path.setFillRule(Qt::WindingFill);
    // Numbers that come before any letter are read as a move.
    char command = 'M';
    std::vector<double> numbers;
    const char* p = text;
    auto flush = [&] {
        // Numbers are consumed in whole groups of this size; a trailing group that is too short is
        // dropped when `numbers` is cleared.
        const std::size_t arity = command == 'C' ? 6 : 2;
        for (std::size_t i = 0; i + arity <= numbers.size(); i += arity) {
            const double* n = numbers.data() + i;
            if (command == 'M') {
                path.moveTo(n[0], n[1]);
                // So "M 10 10 20 20" gives moveTo(10, 10) and then lineTo(20, 20).
                command = 'L';  // further pairs after M are lines
            } else if (command == 'L') {
                path.lineTo(n[0], n[1]);
            } else {
                path.cubicTo(n[0], n[1], n[2], n[3], n[4], n[5]);
            }
        }
        numbers.clear();
    };
    while (*p != '\0') {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ',') {
            ++p;
        } else if (std::isalpha(static_cast<unsigned char>(*p))) {
            flush();
            command = *p++;
            // Z takes no numbers, so it closes the subpath at once; the flush above has already
            // added the pending segments.
            if (command == 'Z') path.closeSubpath();
        } else {
            char* end = nullptr;
            numbers.push_back(std::strtod(p, &end));
            if (end == p) break;
            p = end;
        }
    }
    flush();
    return path;
}

// Only the rounded rectangle and the ellipse use `grow`: their box spreads by `grow` on every
// side, and a rectangle's corner radius grows by the same amount. Example: circle(50, 50, 10) has
// the box {40, 40, 20, 20}; with a grow of 2.5 it becomes {37.5, 37.5, 25, 25}. Paths and arcs
// ignore `grow`, so `drawOnce` widens them with a stroke instead.
QPainterPath outline(const VexoEmblemPrimitive& step, double grow) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double* b = step.box;
    switch (step.shape) {
    case VexoEmblemPrimitive::Shape::roundedRect:
        path.addRoundedRect(QRectF(b[0] - grow, b[1] - grow, b[2] + 2 * grow, b[3] + 2 * grow), b[4] + grow,
                            b[4] + grow);
        break;
    case VexoEmblemPrimitive::Shape::ellipse:
        path.addEllipse(QRectF(b[0] - grow, b[1] - grow, b[2] + 2 * grow, b[3] + 2 * grow));
        break;
    case VexoEmblemPrimitive::Shape::path:
        path = parsePath(step.path);
        break;
    case VexoEmblemPrimitive::Shape::arc: {
        // The arc's bounds are the square of side 2r around the centre.
        const QRectF bounds(b[0] - b[2], b[1] - b[2], 2 * b[2], 2 * b[2]);
        // Moves to the start angle without drawing, so the arc does not begin with a line from the
        // origin.
        path.arcMoveTo(bounds, b[3]);
        path.arcTo(bounds, b[3], b[4]);
        break;
    }
    }
    return path;
}

void drawOnce(QPainter& painter, const VexoEmblemTone& tone, const VexoEmblemPrimitive& step) {
    const bool isPath = step.shape == VexoEmblemPrimitive::Shape::path;
    // A halo is cut only on white glass and only when `halo` is positive; other tones paint the
    // shape directly.
    if (tone.isWhiteGlass && step.halo > 0) {
        // A transparent gap between the front shape and whatever lies behind it.
        const VexoFlatPaint hole = VexoFlatPaint::cutout(1);
        // A stroked shape gets a hole stroke wider by twice the halo, which reaches `halo` past
        // each edge of the line. Example: a width of 3 with a halo of 2.5 cuts an 8-wide stroke.
        if (step.strokeWidth > 0) {
            hole.stroke(painter, outline(step, 0), step.strokeWidth + 2 * step.halo);
        } else if (isPath || step.shape == VexoEmblemPrimitive::Shape::arc) {
            const QPainterPath path = outline(step, 0);
            hole.fill(painter, path);
            hole.stroke(painter, path, 2 * step.halo);
        } else {
            hole.fill(painter, outline(step, step.halo));
        }
    }
    // The shape is painted after the hole, so it covers the inner part of the hole and leaves only
    // the ring around it transparent.
    const QPainterPath path = outline(step, 0);
    const VexoFlatPaint paint = step.paint(tone);
    if (step.strokeWidth > 0) {
        paint.stroke(painter, path, step.strokeWidth);
    } else {
        paint.fill(painter, path);
    }
}

// Copies the given numbers into `box` in order; any slots not given stay 0.
VexoEmblemPrimitive make(VexoEmblemPrimitive::Shape shape, std::initializer_list<double> box,
                         VexoEmblemPrimitive::Ink ink, double value) {
    VexoEmblemPrimitive step;
    step.shape = shape;
    int i = 0;
    // No bound check here: at most five values may be passed, the size of `box`.
    for (double v : box) step.box[i++] = v;
    step.ink = ink;
    step.value = value;
    return step;
}

}  // namespace

VexoEmblemPrimitive VexoEmblemPrimitive::rect(double x, double y, double w, double h, double r, Ink ink, double value) {
    return make(Shape::roundedRect, {x, y, w, h, r}, ink, value);
}

// Converts a centre and a radius into the ellipse's bounding box. Example: circle(67, 55, 4) gives
// {63, 51, 8, 8}.
VexoEmblemPrimitive VexoEmblemPrimitive::circle(double cx, double cy, double r, Ink ink, double value) {
    return make(Shape::ellipse, {cx - r, cy - r, 2 * r, 2 * r}, ink, value);
}

VexoEmblemPrimitive VexoEmblemPrimitive::ellipse(double x, double y, double w, double h, Ink ink, double value) {
    return make(Shape::ellipse, {x, y, w, h}, ink, value);
}

VexoEmblemPrimitive VexoEmblemPrimitive::figure(const char* path, Ink ink, double value) {
    VexoEmblemPrimitive step = make(Shape::path, {}, ink, value);
    // Only the pointer is stored; the path is parsed at draw time, so the text must stay valid as
    // long as the step is drawn.
    step.path = path;
    return step;
}

VexoEmblemPrimitive VexoEmblemPrimitive::arc(double cx, double cy, double r, double startDegrees, double sweepDegrees,
                                             double width, Ink ink, double value) {
    VexoEmblemPrimitive step = make(Shape::arc, {cx, cy, r, startDegrees, sweepDegrees}, ink, value);
    // An arc is always drawn as a stroke of this width.
    step.strokeWidth = width;
    return step;
}

VexoEmblemPrimitive VexoEmblemPrimitive::stroked(double width) const {
    VexoEmblemPrimitive step = *this;
    step.strokeWidth = width;
    return step;
}

VexoEmblemPrimitive VexoEmblemPrimitive::withHalo(double grow) const {
    VexoEmblemPrimitive step = *this;
    step.halo = grow;
    return step;
}

VexoEmblemPrimitive VexoEmblemPrimitive::turned(double degrees, double px, double py) const {
    VexoEmblemPrimitive step = *this;
    step.turn = degrees;
    step.pivotX = px;
    step.pivotY = py;
    return step;
}

// This also sets the pivot, so it replaces a pivot set earlier by `turned`, and the reverse holds
// too.
VexoEmblemPrimitive VexoEmblemPrimitive::repeated(int count, double px, double py) const {
    VexoEmblemPrimitive step = *this;
    step.copies = count;
    step.pivotX = px;
    step.pivotY = py;
    return step;
}

VexoEmblemPrimitive VexoEmblemPrimitive::glass(double glassAlpha) const {
    VexoEmblemPrimitive step = *this;
    step.glassValue = glassAlpha;
    return step;
}

VexoFlatPaint VexoEmblemPrimitive::paint(const VexoEmblemTone& tone) const {
    switch (ink) {
    case Ink::primary: return tone.primary();
    case Ink::accent: return tone.accent();
    case Ink::mid: return tone.mid();
    case Ink::soft: return tone.soft();
    case Ink::stroke: return tone.stroke();
    case Ink::primaryAlpha: return tone.primaryAlpha(value);
    case Ink::accentAlpha: return tone.accentAlpha(value);
    case Ink::onPrimaryAccent: return tone.onPrimaryAccent();
    case Ink::cutout: return tone.cutout(value);
    case Ink::accentOrWhite: return tone.isWhiteGlass ? tone.primary() : tone.accent();
    case Ink::accentOrMid: return tone.isWhiteGlass ? tone.mid() : tone.accent();
    case Ink::accentOrCut: return tone.isWhiteGlass ? VexoFlatPaint::cutout(value) : tone.accent();
    case Ink::primaryAlphaPair: return tone.primaryAlpha(tone.isWhiteGlass ? glassValue : value);
    case Ink::accentOrPrimary: return tone.isWhiteGlass ? tone.primaryAlpha(glassValue) : tone.accentAlpha(value);
    }
    // Reached only for an `ink` value outside the listed enumerators.
    return tone.primary();
}

void VexoEmblemPrimitive::draw(QPainter& painter, const VexoEmblemTone& tone,
                               std::span<const VexoEmblemPrimitive> steps) {
    for (const auto& step : steps) {
        // A `copies` value of 0 or less draws nothing, and the division below is never reached.
        for (int copy = 0; copy < step.copies; ++copy) {
            painter.save();
            // Example: repeated(4) with no turn draws the copies at 0, 90, 180 and 270 degrees.
            const double angle = step.turn + 360.0 * copy / step.copies;
            if (angle != 0) {
                // Translating to the pivot, rotating and translating back turns the step about the
                // pivot and not about the origin.
                painter.translate(step.pivotX, step.pivotY);
                painter.rotate(angle);
                painter.translate(-step.pivotX, -step.pivotY);
            }
            drawOnce(painter, tone, step);
            // Restoring after each copy keeps one copy's rotation out of the next copy and the
            // next step.
            painter.restore();
        }
    }
}

}  // namespace vexo
