/*
 * Turns a telemetry snapshot and the app's configuration into tray pictures. buildCells makes one
 * label, value and colour cell per enabled metric, in the configured order; layout places those
 * cells side by side for the chosen style, and render paints the brand mark, an optional CPU
 * sparkline and the cells into an image through drawImage. The TrayAppearance overload of render
 * reads an unknown panel as dark and then puts the picture on a dark chip. squarePicture prepares
 * a single-metric SquarePicture from the same cells, and SquarePicture::draw paints it later at
 * any pixel side, with a pixel type for the label below smallestUsualSide.
 */
#include "VexoKesraApp/Views/MenuBarBitmapRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "VexoKesraApp/Views/KesraSparklineLineShape.hpp"
#include "VexoKesraCore/Models/TelemetryText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/ViewLength.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

constexpr double brandSlot = 19;           // stackedPro, compactInline
constexpr double sparklineBrandSlot = 18;  // sparklinePro
constexpr double stackedSpacing = 7;
constexpr double inlineSpacing = 8;
// The sparkline box in the wide picture; render places it at y 3, and layout reserves its width
// plus sparklineGap before the first cell.
constexpr double sparklineWidth = 28;
constexpr double sparklineHeight = 16;
constexpr double sparklineGap = 6;
// Space between an inline label's advance and its value; layout adds the same gap when it measures
// an inline cell, so drawing and measuring agree.
constexpr double inlineLabelGap = 2.5;
// Only the most recent 24 history points feed a sparkline; any older ones are dropped by
// sparklineValues.
constexpr std::size_t sparklineSamples = 24;
/// The chip on a panel of unknown colour: inset from the picture's edges, with round ends.
constexpr double chipInsetX = 0.5;
// With the 0.5 horizontal inset, a 60 by 22 picture gets a 59 by 20 chip.
constexpr double chipInsetY = 1;
constexpr double chipRadius = 5;

/// The network cell's arrows: upload before the label's rate, download before the value's.
constexpr const char* uploadArrow = "\u2191";
constexpr const char* downloadArrow = "\u2193";

// Channels are shares from 0 to 1, not 0 to 255.
QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// The colour is taken by value, so the caller's colour is unchanged. The alpha is replaced, not
// multiplied: a colour at alpha 0.5 passed with 0.12 ends at 0.12.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

/// The rounded figure followed by `suffix`; "--" alone for a figure that is not a number.
std::string rounded(double value, const char* suffix) {
    // NaN and both infinities take the missing text, so no "nan%" or "inf%" can reach the tray.
    if (!std::isfinite(value)) return TelemetryText::missing;
    return CLocaleFormat::roundedInteger(value) + suffix;
}

/// The figure with one decimal followed by `suffix`; "--" alone for a figure that is not a number.
std::string oneDecimal(double value, const char* suffix) {
    if (!std::isfinite(value)) return TelemetryText::missing;
    return CLocaleFormat::fixed(value, 1) + suffix;
}

// Point sizes for the two label and value fonts of the stacked and inline styles; layout measures
// inline cells with the same inline fonts that drawInlineCells paints with.
QFont stackedLabelFont() { return VexoFonts::system(7.2, QFont::Bold); }
QFont stackedValueFont() { return VexoFonts::monospacedDigit(10, QFont::DemiBold); }
QFont inlineLabelFont() { return VexoFonts::system(9.5, QFont::DemiBold); }
QFont inlineValueFont() { return VexoFonts::monospacedDigit(11.5, QFont::Medium); }

// Converts from UTF-8, so the arrows, the middle dot and the degree sign survive.
QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

/// The text centred in `rect`, its top on the rectangle's top; a text wider than the rectangle is
/// narrowed to its width rather than cut.
void drawFitted(QPainter& painter, const QRectF& rect, const QString& string, const QFont& font, const QColor& color) {
    // The origin moves to the centre of the rectangle on the text's baseline, and the text is
    // drawn from minus half its advance. Only the x axis is scaled: an advance of 40 in a 30-wide
    // rectangle scales by 0.75 and spans -15 to 15. The `advance > 0` test keeps an empty string
    // from dividing by zero.
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(string);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.translate(rect.center().x(), rect.top() + metrics.ascent());
    if (advance > rect.width() && advance > 0) painter.scale(rect.width() / advance, 1);
    painter.drawText(QPointF(-advance / 2, 0), string);
    painter.restore();
}

/// Two-line columns: the label centred on top, the value centred below.
void drawStackedCells(QPainter& painter, const std::vector<MenuBarBitmapRenderer::MetricCell>& cells,
                      const MenuBarBitmapRenderer::Layout& layout, const QColor& labelInk) {
    // cellX and cellWidth are read by the cell's index, so the layout must come from this same
    // cells vector.
    const QFont labelFont = stackedLabelFont();
    const QFont valueFont = stackedValueFont();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double x = layout.cellX[i], w = layout.cellWidth[i];
        // The label row spans y 0.5 to 9.5 and the value row y 9 to 21; the rows overlap by half a
        // point.
        drawFitted(painter, QRectF(x, 0.5, w, 9), text(cells[i].label), labelFont, labelInk);
        drawFitted(painter, QRectF(x, 9, w, 12), text(cells[i].value), valueFont, cells[i].color);
    }
}

/// Label and value side by side, each centred on the height (the label half a point lower).
void drawInlineCells(QPainter& painter, const std::vector<MenuBarBitmapRenderer::MetricCell>& cells,
                     const MenuBarBitmapRenderer::Layout& layout, const QColor& labelInk) {
    const QFont labelFont = inlineLabelFont();
    const QFont valueFont = inlineValueFont();
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF valueMetrics(valueFont);
    const double h = MenuBarBitmapRenderer::imageHeight;
    // Each line is centred on the picture's height by its line height: a label 12 high in a
    // 22-high picture starts at 5, and the half-point shift makes 5.5.
    const double labelTop = (h - labelMetrics.height()) / 2 + 0.5;
    const double valueTop = (h - valueMetrics.height()) / 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double x = layout.cellX[i];
        const QString label = text(cells[i].label);
        painter.setFont(labelFont);
        painter.setPen(labelInk);
        // drawText takes the baseline, so ascent is added to the top.
        painter.drawText(QPointF(x, labelTop + labelMetrics.ascent()), label);
        painter.setFont(valueFont);
        painter.setPen(cells[i].color);
        // The value starts after the label's measured advance plus the gap. layout measures the
        // same sum and rounds it up, so the value ends inside the cell's width.
        painter.drawText(QPointF(x + labelMetrics.horizontalAdvance(label) + inlineLabelGap, valueTop + valueMetrics.ascent()),
                         text(cells[i].value));
    }
}

/// The CPU history the sparkline shows: the last samples, oldest first.
std::vector<double> sparklineValues(const std::vector<TelemetryHistoryPoint>& history) {
    std::vector<double> values;
    // The subtraction runs only when there are more than 24 points, so the unsigned index cannot
    // wrap. 30 points start at index 6 and keep 24; 10 points start at 0 and keep all 10.
    const std::size_t first = history.size() > sparklineSamples ? history.size() - sparklineSamples : 0;
    for (std::size_t i = first; i < history.size(); ++i) values.push_back(history[i].cpuPercent);
    return values;
}

// A square picture, in shares of its side: the label's and the value's type sizes, the room
// between the label's capitals and the value's figures, and the side margins. The value's size
// keeps a three-character figure ("42%", "58°") inside the square; longer ones are narrowed.
constexpr double squareLabelSize = 0.40;
// The value's type size as a share of the side; a 32-pixel side gives about 19.8-point figures.
constexpr double squareValueSize = 0.62;
constexpr double squareGap = 0.06;
constexpr double squareMargin = 0.04;
/// On a chip the figures keep clear of its rounded edges.
constexpr double squareChipMargin = 0.08;
// The corner radius is this share of the side: 7.04 on a 32-pixel square.
constexpr double squareChipRadius = 0.22;
/// The sparkline's line behind a square's figure.
constexpr double squareSparklineLineAlpha = 0.5;
/// The brand mark alone spans this share of the square's width.
constexpr double squareBrandWidth = 0.86;

/// The text centred on `centreX` with its baseline at `baseline`; a text wider than `maxWidth` is
/// narrowed to it, its height kept.
void drawCentredOnBaseline(QPainter& painter, double centreX, double baseline, double maxWidth, const QString& string,
                           const QFont& font, const QColor& color) {
    // Works like drawFitted, but the caller gives the baseline and the width limit directly; the
    // `advance > 0` test again keeps an empty string from dividing by zero.
    const double advance = QFontMetricsF(font).horizontalAdvance(string);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.translate(centreX, baseline);
    if (advance > maxWidth && advance > 0) painter.scale(maxWidth / advance, 1);
    painter.drawText(QPointF(-advance / 2, 0), string);
    painter.restore();
}

// The squares below the usual side: the label in pixel type over the figure, one row of pixels
// between them; the figure's type is the side less 2 pixels (cap height 10 at 16 pixels).
constexpr int pixelTypeHeight = 5;
constexpr int pixelTypeGap = 1;
constexpr int pixelLabelGap = 1;
// The small figure's type size is side minus this: 14 on a 16-pixel side.
constexpr int smallValueSizeBelowSide = 2;

/// A glyph of the pixel type: each row's pixels as bits, the leftmost column the highest bit.
struct PixelGlyph {
    char16_t character;
    int width;
    std::array<std::uint8_t, pixelTypeHeight> rows;
};

/// The characters of every label: the metrics' capitals, and the network's upload rate.
constexpr PixelGlyph pixelGlyphs[] = {
    {u'A', 3, {0b010, 0b101, 0b111, 0b101, 0b101}},
    {u'B', 3, {0b110, 0b101, 0b110, 0b101, 0b110}},
    {u'C', 3, {0b011, 0b100, 0b100, 0b100, 0b011}},
    {u'D', 3, {0b110, 0b101, 0b101, 0b101, 0b110}},
    {u'F', 3, {0b111, 0b100, 0b110, 0b100, 0b100}},
    {u'G', 3, {0b011, 0b100, 0b101, 0b101, 0b011}},
    {u'H', 3, {0b101, 0b101, 0b111, 0b101, 0b101}},
    {u'K', 3, {0b101, 0b101, 0b110, 0b101, 0b101}},
    {u'M', 5, {0b10001, 0b11011, 0b10101, 0b10001, 0b10001}},
    {u'N', 4, {0b1001, 0b1101, 0b1011, 0b1001, 0b1001}},
    {u'P', 3, {0b110, 0b101, 0b110, 0b100, 0b100}},
    {u'R', 3, {0b110, 0b101, 0b110, 0b101, 0b101}},
    {u'S', 3, {0b011, 0b100, 0b010, 0b001, 0b110}},
    {u'T', 3, {0b111, 0b010, 0b010, 0b010, 0b010}},
    {u'U', 3, {0b101, 0b101, 0b101, 0b101, 0b111}},
    {u'V', 3, {0b101, 0b101, 0b101, 0b101, 0b010}},
    {u'W', 5, {0b10001, 0b10001, 0b10101, 0b11011, 0b10001}},
    {u'Z', 3, {0b111, 0b001, 0b010, 0b100, 0b111}},
    {u'0', 3, {0b111, 0b101, 0b101, 0b101, 0b111}},
    {u'1', 3, {0b010, 0b110, 0b010, 0b010, 0b111}},
    {u'2', 3, {0b110, 0b001, 0b010, 0b100, 0b111}},
    {u'3', 3, {0b110, 0b001, 0b010, 0b001, 0b110}},
    {u'4', 3, {0b101, 0b101, 0b111, 0b001, 0b001}},
    {u'5', 3, {0b111, 0b100, 0b110, 0b001, 0b110}},
    {u'6', 3, {0b011, 0b100, 0b111, 0b101, 0b111}},
    {u'7', 3, {0b111, 0b001, 0b001, 0b010, 0b010}},
    {u'8', 3, {0b111, 0b101, 0b111, 0b101, 0b111}},
    {u'9', 3, {0b111, 0b101, 0b111, 0b001, 0b110}},
    {u'.', 1, {0b0, 0b0, 0b0, 0b0, 0b1}},
    {u'-', 3, {0b000, 0b000, 0b111, 0b000, 0b000}},
    {u'\u2191', 3, {0b010, 0b111, 0b010, 0b010, 0b010}},
};

// A linear search over the table; the first glyph with the character wins, and a character not in
// the table gives nullptr.
const PixelGlyph* pixelGlyph(char16_t character) {
    const auto found = std::find_if(std::begin(pixelGlyphs), std::end(pixelGlyphs),
                                    [character](const PixelGlyph& glyph) { return glyph.character == character; });
    return found == std::end(pixelGlyphs) ? nullptr : found;
}

/// The label in pixel type, centred on `centreX` with its top row at `top`, each pixel on a
/// whole pixel of the picture; a label wider than `maxWidth` is narrowed to it. Every label the
/// cells hold has its glyphs; another character would stand as a blank.
void drawPixelLabel(QPainter& painter, double centreX, int top, double maxWidth, const QString& label,
                    const QColor& color) {
    // The label is first built in glyph units, one unit per picture pixel, with x as the running
    // pen position; the painter transform below places and may narrow it.
    QPainterPath pixels;
    // Neighbouring pixels are one shape, so that a narrowed label shows no seams between them.
    pixels.setFillRule(Qt::WindingFill);
    int x = 0;
    for (const QChar character : label) {
        // The one-pixel gap goes only between characters: two width-3 glyphs make a label 3 + 1 +
        // 3 = 7 wide.
        if (x > 0) x += pixelLabelGap;
        const PixelGlyph* glyph = pixelGlyph(character.unicode());
        if (!glyph) {
            x += 3;  // a blank as wide as most glyphs
            continue;
        }
        for (int row = 0; row < pixelTypeHeight; ++row) {
            for (int column = 0; column < glyph->width; ++column) {
                // Each lit bit becomes a 1 by 1 square at its whole-unit column and row.
                if (glyph->rows[std::size_t(row)] & (1u << (glyph->width - 1 - column))) {
                    pixels.addRect(x + column, row, 1, 1);
                }
            }
        }
        x += glyph->width;
    }
    painter.save();
    // The left edge is floored so every square lands on whole pixels: a 7-wide label centred on 8
    // starts at floor(4.5) = 4.
    if (x <= maxWidth) {
        painter.translate(std::floor(centreX - x / 2.0), top);
    } else {
        // A narrowed label is scaled on x alone and centred without flooring, so its pixels no
        // longer fall on whole pixels; the winding fill set above keeps them one shape.
        painter.translate(centreX - maxWidth / 2, top);
        painter.scale(maxWidth / x, 1);
    }
    painter.fillPath(pixels, color);
    painter.restore();
}

/// Whether a square takes a dark panel's inks: on a dark panel, one of unknown colour, or any
/// chip (a chip is dark whatever the panel).
bool readsDark(const MenuBarBitmapRenderer::SquarePicture& picture, TrayAppearance appearance) {
    // A light panel without any backing is the only case that reads light.
    return picture.backing != MenuBarBitmapRenderer::SquareBacking::none || appearance != TrayAppearance::light;
}

}  // namespace

// The size in points: the pixel size divided by the image's device pixel ratio.
QSizeF MenuBarBitmapRenderer::Image::pointSize() const { return image.deviceIndependentSize(); }

// Both tables are function-local statics built once on first use and returned by reference, so
// every caller shares them. batteryRed is the same in both.
const MenuBarBitmapRenderer::Colors& MenuBarBitmapRenderer::Colors::forAppearance(bool isDark) {
    static const Colors dark{
        .primaryInk = rgb(1, 1, 1),
        .labelInk = rgb(1, 1, 1, 0.64),
        .calmInk = rgb(1, 1, 1),
        .dangerRed = rgb(1.00, 0.39, 0.48),
        .warningAmber = rgb(1.00, 0.72, 0.30),
        .clockTeal = rgb(0.28, 0.90, 0.76),
        .signalCyan = rgb(0.22, 0.91, 1.00),
        .poolViolet = rgb(0.66, 0.55, 1.00),
        .brandGreen = rgb(0.28, 0.90, 0.76),
        .batteryRed = rgb(1.00, 0.39, 0.48),
    };
    static const Colors light{
        .primaryInk = rgb(0, 0, 0),
        .labelInk = rgb(0, 0, 0, 0.56),
        .calmInk = rgb(0, 0, 0),
        .dangerRed = rgb(0.80, 0.12, 0.22),
        .warningAmber = rgb(0.78, 0.45, 0.00),
        .clockTeal = rgb(0.04, 0.48, 0.40),
        .signalCyan = rgb(0.00, 0.45, 0.65),
        .poolViolet = rgb(0.38, 0.24, 0.78),
        .brandGreen = rgb(0.04, 0.52, 0.44),
        .batteryRed = rgb(1.00, 0.39, 0.48),
    };
    return isDark ? dark : light;
}

// A value of 88 or more gives red, 70 to under 88 gives amber, anything else the calm ink. NaN
// fails both tests and gets the calm ink: 75 gives amber, NaN calm.
QColor MenuBarBitmapRenderer::semanticNSColor(double percent, bool isDark) {
    const Colors& colors = Colors::forAppearance(isDark);
    if (percent >= 88) return colors.dangerRed;
    if (percent >= 70) return colors.warningAmber;
    return colors.calmInk;
}

std::vector<MenuBarBitmapRenderer::MetricCell> MenuBarBitmapRenderer::buildCells(
    const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
    const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled, bool useSemanticColors,
    const QColor& primaryColor, bool isDark) {
    // Cells follow config.tray.enabledMetrics in order. A metric with nothing to show is skipped
    // with `continue`, so its column disappears rather than showing "--".
    const Colors& colors = Colors::forAppearance(isDark);
    const MemoryDisplayFormat memoryFormat = config.memoryDisplayFormat;
    // Picks a stacked cell's minimum width by memory format: RAM takes 27, 33 or 46. The return
    // after the switch covers an enum value outside the three cases.
    auto widthFor = [memoryFormat](double percent, double usedGB, double both) {
        switch (memoryFormat) {
            case MemoryDisplayFormat::percent:
                return percent;
            case MemoryDisplayFormat::usedGB:
                return usedGB;
            case MemoryDisplayFormat::both:
                return both;
        }
        return percent;
    };

    std::vector<MetricCell> cells;
    for (KesraMetricKind metric : config.tray.enabledMetrics) {
        MetricCell cell{.label = {}, .value = {}, .color = primaryColor, .minWidth = 0};
        switch (metric) {
            case KesraMetricKind::cpu: {
                const double total = snapshot.cpu.totalPercent();
                // The brace order is label, value, colour, minWidth; in the stacked styles
                // minWidth is the cell's width.
                cell = {"CPU", rounded(total, "%"), semanticNSColor(total, isDark), 27};
                break;
            }
            case KesraMetricKind::clock: {
                const std::optional<double> gigahertz = snapshot.silicon.headlineClockGHz();
                // A missing clock reading drops the cell entirely.
                if (!gigahertz) continue;
                cell = {"GHZ", oneDecimal(*gigahertz, "G"), colors.clockTeal, 29};
                break;
            }
            case KesraMetricKind::memory: {
                const MemorySnapshot& memory = snapshot.memory;
                QColor color = colors.calmInk;
                if (memory.pressureLevel == MemoryPressureLevel::warning) color = colors.warningAmber;
                // Tested after the warning level so that critical wins.
                if (memory.pressureLevel == MemoryPressureLevel::critical) color = colors.dangerRed;
                cell = {"RAM", formatCompact(memoryFormat, memory.usedBytes, memory.usedPercent()), color,
                        widthFor(27, 33, 46)};
                break;
            }
            case KesraMetricKind::virtualMemory: {
                if (!isVexoMemraInstalled) continue;
                // The percentage is 0 when nothing is allocated.
                const std::string percent = rounded(virtualMemory.virtualUsedPercent(), "%");
                std::string value = percent;
                // With usedGB the value is the token alone; with both it is the token, a middle
                // dot and the percentage; otherwise the percentage.
                if (memoryFormat == MemoryDisplayFormat::usedGB) value = virtualMemory.compactVirtualUsedToken();
                if (memoryFormat == MemoryDisplayFormat::both)
                    value = virtualMemory.compactVirtualUsedToken() + "\u00B7" + percent;
                QColor color = colors.signalCyan;
                if (virtualMemory.isVexoMemraVirtualExpansionActive()) color = colors.poolViolet;
                // The critical level is compared as text, and it overrides the violet of an active
                // expansion.
                if (virtualMemory.pressureLevel == "critical") color = colors.dangerRed;
                cell = {"VRAM", value, color, widthFor(28, 34, 48)};
                break;
            }
            case KesraMetricKind::temperature: {
                const std::optional<double> celsius = snapshot.thermal.headlineCelsius();
                // A missing or non-finite reading still keeps the TMP column, showing "--" in the
                // calm ink at width 25.
                if (!celsius || !std::isfinite(*celsius)) {
                    cell = {"TMP", TelemetryText::missing, colors.calmInk, 25};
                    break;
                }
                // The thresholds compare degrees Celsius whatever unit is shown.
                QColor color = colors.clockTeal;
                if (*celsius >= 72) color = colors.warningAmber;
                // Checked after the amber test so it overrides: 80 degrees gives amber, 90 red, 60
                // teal.
                if (*celsius >= 88) color = colors.dangerRed;
                cell = {"TMP", formatCompact(config.temperatureUnit, *celsius), color, 25};
                break;
            }
            case KesraMetricKind::gpu: {
                const double utilization = snapshot.gpu.deviceUtilizationPercent;  // not clamped
                // The raw utilization goes to semanticNSColor, so a value above 100 still reads
                // red.
                cell = {"GPU", rounded(utilization, "%"), semanticNSColor(utilization, isDark), 27};
                break;
            }
            case KesraMetricKind::fan: {
                const std::optional<double> rpm = snapshot.thermal.maxFanRPM();
                if (!rpm) continue;
                // The range is chosen before rounding: 999.6 rpm reads "1000", 1000 rpm "1.0k".
                const std::string value =
                    std::isfinite(*rpm) && *rpm >= 1000 ? oneDecimal(*rpm / 1000, "k") : rounded(*rpm, "");
                // 1534 rpm reads "1.5k"; 640 rpm reads "640"; a non-finite reading reads "--".
                cell = {"FAN", value, colors.primaryInk, 28};
                break;
            }
            case KesraMetricKind::power: {
                const std::optional<double> watts = snapshot.systemPowerWatts();
                if (!watts) continue;
                cell = {"PWR", rounded(*watts, "W"), colors.primaryInk, 28};
                break;
            }
            case KesraMetricKind::network: {
                // The upload rate takes the label's place: small and in label ink.
                cell = {uploadArrow + VexoByteFormatter::compactRate(snapshot.network.uploadBytesPerSec),
                        downloadArrow + VexoByteFormatter::compactRate(snapshot.network.downloadBytesPerSec),
                        colors.signalCyan, 42};
                break;
            }
            case KesraMetricKind::disk: {
                cell = {"DSK",
                        VexoByteFormatter::compactRate(snapshot.disk.readBytesPerSec + snapshot.disk.writeBytesPerSec),
                        colors.primaryInk, 36};
                break;
            }
            case KesraMetricKind::battery: {
                const BatterySnapshot& battery = snapshot.battery;
                if (!battery.hasBattery) continue;
                // Low only when unplugged and at 20 or below: 20 is low, 21 is not, and any
                // plugged-in charge is not.
                const bool low = !battery.isPluggedIn && battery.chargePercent <= 20;
                // A charging battery gets a bolt before the percentage.
                cell = {"BAT", (battery.isCharging ? "\u26A1" : "") + std::to_string(battery.chargePercent) + "%",
                        low ? colors.batteryRed : colors.primaryInk, 29};
                break;
            }
        }
        // Without semantic colours every cell takes primaryColor, overriding even the teal, cyan
        // and violet choices above.
        if (!useSemanticColors) cell.color = primaryColor;
        cells.push_back(std::move(cell));
    }
    return cells;
}

MenuBarBitmapRenderer::Layout MenuBarBitmapRenderer::layout(TrayDisplayStyle style, const std::vector<MetricCell>& cells,
                                                            bool showBrandIcon) {
    // cellX and cellWidth get one entry per cell, in the cells' order.
    Layout out{.width = 0, .sparklineX = 0, .cellX = {}, .cellWidth = {}};
    const bool inlineStyle = style == TrayDisplayStyle::compactInline;
    const bool sparkline = style == TrayDisplayStyle::sparklinePro;
    // The sparkline style reserves 18 for the brand mark, the others 19; no room is reserved when
    // the mark is hidden.
    const double brand = showBrandIcon ? (sparkline ? sparklineBrandSlot : brandSlot) : 0;
    const double spacing = inlineStyle ? inlineSpacing : stackedSpacing;

    // Cells start after the brand slot and the left margin, and after the sparkline with its gap
    // when the style has one.
    double x = brand + outerMargin;
    if (sparkline) {
        out.sparklineX = x;
        x += sparklineWidth + sparklineGap;
    }
    // Font metrics are only needed for inline cells, so they are built only for that style.
    std::optional<QFontMetricsF> labelMetrics, valueMetrics;
    if (inlineStyle) {
        labelMetrics.emplace(inlineLabelFont());
        valueMetrics.emplace(inlineValueFont());
    }
    double sum = 0;
    for (const MetricCell& cell : cells) {
        double width = ViewLength::finite(cell.minWidth);
        if (inlineStyle) {
            // An inline cell is as wide as its measured text, rounded up: 20.3 + 2.5 + 31.1 = 53.9
            // gives 54. minWidth is ignored in this style.
            width = std::ceil(labelMetrics->horizontalAdvance(text(cell.label)) + inlineLabelGap +
                              valueMetrics->horizontalAdvance(text(cell.value)));
        }
        out.cellX.push_back(x);
        out.cellWidth.push_back(width);
        // Spacing follows every cell, including the last, but only the gaps between cells count
        // toward the width below.
        x += width + spacing;
        sum += width;
    }
    const double gaps = cells.empty() ? 0 : spacing * double(cells.size() - 1);
    const double lead = sparkline ? sparklineWidth + sparklineGap : 0;
    // Two stacked cells of 27 and 29 with the brand mark shown give 19 + 56 + 7 plus two outer
    // margins, rounded up; the right margin sits where the last trailing spacing would have been.
    out.width = std::ceil(brand + lead + sum + gaps + 2 * outerMargin);
    return out;
}

void MenuBarBitmapRenderer::drawMiniSparkline(QPainter& painter, const QRectF& rect, const std::vector<double>& values,
                                              const QColor& color) {
    // The backdrop fill and outline alphas replace the colour's own alpha; only the line's stroke
    // below keeps the alpha the caller passed.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backdrop;
    backdrop.addRoundedRect(rect, 3, 3);
    painter.fillPath(backdrop, withAlpha(color, 0.12));
    painter.strokePath(backdrop, QPen(withAlpha(color, 0.32), 0.75));
    // With fewer than two values only the empty backdrop is drawn.
    if (values.size() >= 2) {
        // Inside a 1-point inset (1.5 points lower at the top): 0 % lies 1 point above the
        // bottom edge, 100 % 2 points below the top edge.
        const QSizeF inner(rect.width() - 2, rect.height() - 1);
        const QPainterPath line =
            KesraSparklineLineShape{values, 0, 100}.path(inner).translated(rect.left() + 1, rect.top() + 1);
        // The area closes the line down to the inner bottom edge, right corner then left, so the
        // fill lies under the line.
        QPainterPath area = line;
        area.lineTo(rect.right() - 1, rect.bottom() - 1);
        area.lineTo(rect.left() + 1, rect.bottom() - 1);
        area.closeSubpath();
        area.setFillRule(Qt::WindingFill);
        painter.fillPath(area, withAlpha(color, 0.28));
        // Flat caps keep the stroke from running past the line's ends.
        QPen pen(color, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.strokePath(line, pen);
    }
    painter.restore();
}

void MenuBarBitmapRenderer::drawBrandMark(QPainter& painter, const QColor& color) {
    // The mark is laid out on the wide picture's vertical middle; the square drawing rescales it
    // from the same span, x 3 to 17.2.
    const double m = imageHeight / 2;
    const QPointF points[] = {{3, m}, {6.5, m}, {8.8, m - 5.5}, {11.6, m + 5.8}, {14.2, m - 2.5}, {17.2, m}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points, int(std::size(points)));
    painter.restore();
}

MenuBarBitmapRenderer::Image MenuBarBitmapRenderer::drawImage(double width, double height, bool isTemplate,
                                                              double scale,
                                                              const std::function<void(QPainter&)>& draw) {
    // A NaN, infinite, zero or negative scale falls back to 1.
    const double s = std::isfinite(scale) && scale > 0 ? scale : 1;
    // The pixel size is the point size times the scale, rounded up: 61 points at scale 2 give 122
    // pixels.
    QImage image(ViewLength::ceilPixels(width * s), ViewLength::ceilPixels(height * s),
                 QImage::Format_ARGB32_Premultiplied);
    // With the device pixel ratio set, the painter works in points while the image holds pixels.
    image.setDevicePixelRatio(s);
    image.fill(Qt::transparent);
    // A null image skips drawing but is still returned.
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
    }
    return Image{std::move(image), isTemplate};
}

MenuBarBitmapRenderer::Image MenuBarBitmapRenderer::render(const SystemKesraSnapshot& snapshot,
                                                           const std::vector<TelemetryHistoryPoint>& history,
                                                           const KesraAppConfiguration& config,
                                                           const VexoVirtualMemorySummary& virtualMemory,
                                                           bool isVexoMemraInstalled, bool isDark, double scale) {
    const TraySettings& tray = config.tray;
    const Colors& colors = Colors::forAppearance(isDark);
    const std::vector<MetricCell> cells = buildCells(snapshot, config, virtualMemory, isVexoMemraInstalled,
                                                     tray.useSemanticColors, colors.primaryInk, isDark);
    // Without semantic colours the tray tints the picture: only its alpha counts.
    const bool isTemplate = !tray.useSemanticColors;
    const QColor brandColor = tray.useSemanticColors ? colors.brandGreen : colors.primaryInk;

    // No cells also falls back to the brand mark alone, for example when every enabled metric was
    // skipped.
    if (tray.style == TrayDisplayStyle::iconOnly || cells.empty()) {
        return drawImage(iconOnlyWidth, imageHeight, isTemplate, scale,
                         [&](QPainter& painter) { drawBrandMark(painter, brandColor); });
    }

    // The layout is built from the same cells vector that is drawn, so the indexes match.
    const Layout geometry = layout(tray.style, cells, tray.showBrandIcon);
    return drawImage(geometry.width, imageHeight, isTemplate, scale, [&](QPainter& painter) {
        if (tray.showBrandIcon) drawBrandMark(painter, brandColor);
        // The inline style draws no sparkline, and layout reserves no room for one.
        if (tray.style == TrayDisplayStyle::compactInline) {
            drawInlineCells(painter, cells, geometry, colors.labelInk);
            return;
        }
        if (tray.style == TrayDisplayStyle::sparklinePro) {
            const std::vector<double> values = sparklineValues(history);
            // The sparkline's colour follows the current CPU total, not the history it shows.
            const QColor color = tray.useSemanticColors ? semanticNSColor(snapshot.cpu.totalPercent(), isDark)
                                                        : colors.primaryInk;
            drawMiniSparkline(painter, QRectF(geometry.sparklineX, 3, sparklineWidth, sparklineHeight), values, color);
        }
        drawStackedCells(painter, cells, geometry, colors.labelInk);
    });
}

// A near-black chip at alpha 235 of 255.
QColor MenuBarBitmapRenderer::unknownPanelChipColor() { return QColor(30, 31, 35, 235); }

MenuBarBitmapRenderer::Image MenuBarBitmapRenderer::render(const SystemKesraSnapshot& snapshot,
                                                           const std::vector<TelemetryHistoryPoint>& history,
                                                           const KesraAppConfiguration& config,
                                                           const VexoVirtualMemorySummary& virtualMemory,
                                                           bool isVexoMemraInstalled, TrayAppearance appearance,
                                                           double scale) {
    // An unknown panel is drawn with the dark inks, since it gets a dark chip.
    const bool isDark = appearance != TrayAppearance::light;
    Image picture = render(snapshot, history, config, virtualMemory, isVexoMemraInstalled, isDark, scale);
    // Only the unknown appearance gets a chip; light and dark pictures return as drawn.
    if (appearance != TrayAppearance::unknown) return picture;
    const QSizeF size = picture.pointSize();
    // The chip picture has the same point size and pixel ratio as the first picture, which is then
    // painted over the chip at the origin.
    return drawImage(size.width(), size.height(), picture.isTemplate, picture.image.devicePixelRatio(),
                     [&](QPainter& painter) {
                         QPainterPath chip;
                         chip.addRoundedRect(QRectF(chipInsetX, chipInsetY, size.width() - 2 * chipInsetX,
                                                    size.height() - 2 * chipInsetY),
                                             chipRadius, chipRadius);
                         painter.fillPath(chip, unknownPanelChipColor());
                         painter.drawImage(QPointF(0, 0), picture.image);
                     });
}

QImage MenuBarBitmapRenderer::SquarePicture::draw(int side) const {
    // A zero or negative side still yields a 1-pixel image.
    const int pixels = std::max(side, 1);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = pixels;
    // The wide picture's 22-point height, for what is drawn to its proportions.
    const double scale = s / imageHeight;
    switch (backing) {
        case SquareBacking::none: break;
        case SquareBacking::roundedChip: {
            QPainterPath chip;
            chip.addRoundedRect(QRectF(0, 0, s, s), s * squareChipRadius, s * squareChipRadius);
            painter.fillPath(chip, unknownPanelChipColor());
            break;
        }
        case SquareBacking::squareChip:
            // The square chip is the chip colour made fully opaque, filling the whole square.
            painter.fillRect(QRectF(0, 0, s, s), withAlpha(unknownPanelChipColor(), 1));
            break;
    }
    if (!cell) {
        // The mark's middle on the square's, as wide as a figure.
        const double markScale = s * squareBrandWidth / (17.2 - 3);
        painter.translate(s / 2, s / 2);
        painter.scale(markScale, markScale);
        painter.translate(-(3 + 17.2) / 2, -imageHeight / 2);
        drawBrandMark(painter, brandColor);
        return image;
    }
    if (hasSparkline) {
        // Behind the figure, its line half seen so the figure reads over it.
        painter.save();
        painter.scale(scale, scale);
        // The sparkline fills the square less one unit at each edge, in the wide picture's units;
        // its line is passed at half alpha.
        drawMiniSparkline(painter, QRectF(1, 1, imageHeight - 2, imageHeight - 2), sparkline,
                          withAlpha(sparklineColor, squareSparklineLineAlpha));
        painter.restore();
    }
    // Each side margin is at least 1 pixel: 32 pixels without a chip give 1.28, so a width of
    // 29.44; 16 pixels give 0.64, raised to 1, so a width of 14.
    const double width =
        s - 2 * std::max(1.0, s * (backing == SquareBacking::none ? squareMargin : squareChipMargin));
    if (pixels < smallestUsualSide) {
        // The label's five rows of pixels at the top, the figure below filling the rest.
        const QFont valueFont = VexoFonts::monospacedDigit(s - smallValueSizeBelowSide, QFont::DemiBold);
        const double valueCap = QFontMetricsF(valueFont).capHeight();
        // The label's 5 rows, one row of gap and the figure's cap height are centred as one block;
        // the top is truncated to a whole pixel and never negative.
        const int top = std::max(0, static_cast<int>((s - (pixelTypeHeight + pixelTypeGap + valueCap)) / 2));
        drawPixelLabel(painter, s / 2, top, width, text(cell->label), labelInk);
        // The figure's baseline sits as far above the bottom as the label's top is below the top
        // edge, and the figure loses its arrow and unit sign to fit the small square.
        drawCentredOnBaseline(painter, s / 2, s - top, width, text(shortFigure(cell->value)), valueFont, cell->color);
        return image;
    }
    const QFont labelFont = VexoFonts::system(s * squareLabelSize, QFont::Bold);
    const QFont valueFont = VexoFonts::monospacedDigit(s * squareValueSize, QFont::DemiBold);
    const double labelCap = QFontMetricsF(labelFont).capHeight();
    const double valueCap = QFontMetricsF(valueFont).capHeight();
    // The label's cap height, the gap and the value's cap height are centred as one block on the
    // side.
    const double top = (s - (labelCap + s * squareGap + valueCap)) / 2;
    // The label's baseline is its cap height below the block's top, so its capitals start at the
    // top.
    drawCentredOnBaseline(painter, s / 2, top + labelCap, width, text(cell->label), labelFont, labelInk);
    drawCentredOnBaseline(painter, s / 2, s - top, width, text(cell->value), valueFont, cell->color);
    return image;
}

// Strips a leading download arrow and a trailing "%" or "°": "42%" gives "42", "58°" gives "58";
// any other text comes back unchanged.
std::string MenuBarBitmapRenderer::shortFigure(const std::string& value) {
    std::string figure = value;
    if (figure.starts_with(downloadArrow)) figure.erase(0, std::string_view(downloadArrow).size());
    for (const std::string_view sign : {"%", "\u00B0"}) {
        if (figure.ends_with(sign)) figure.erase(figure.size() - sign.size());
    }
    return figure;
}

// A tray that shows no transparency gets the opaque square chip; an unknown panel gets the rounded
// chip; any other case has no backing. Inks follow readsDark, so every chip takes the dark inks.
MenuBarBitmapRenderer::SquarePicture MenuBarBitmapRenderer::squareBrandPicture(const KesraAppConfiguration& config,
                                                                                TrayAppearance appearance,
                                                                                bool trayShowsTransparency) {
    SquarePicture picture;
    if (!trayShowsTransparency) {
        picture.backing = SquareBacking::squareChip;
    } else if (appearance == TrayAppearance::unknown) {
        picture.backing = SquareBacking::roundedChip;
    }
    const Colors& colors = Colors::forAppearance(readsDark(picture, appearance));
    picture.brandColor = config.tray.useSemanticColors ? colors.brandGreen : colors.primaryInk;
    // Template only without semantic colours, as in the wide picture.
    picture.isTemplate = !config.tray.useSemanticColors;
    return picture;
}

MenuBarBitmapRenderer::SquarePicture MenuBarBitmapRenderer::squarePicture(
    KesraMetricKind metric, const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
    const KesraAppConfiguration& config, const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled,
    TrayAppearance appearance, bool trayShowsTransparency) {
    // Starting from the brand picture keeps the backing and template flag identical whether or not
    // a cell is found.
    SquarePicture picture = squareBrandPicture(config, appearance, trayShowsTransparency);
    const bool isDark = readsDark(picture, appearance);
    const Colors& colors = Colors::forAppearance(isDark);
    KesraAppConfiguration single = config;
    // A copy of the configuration with only this metric lets buildCells produce at most one cell
    // with the same rules as the wide picture.
    single.tray.enabledMetrics = {metric};
    std::vector<MetricCell> cells = buildCells(snapshot, single, virtualMemory, isVexoMemraInstalled,
                                               config.tray.useSemanticColors, colors.primaryInk, isDark);
    // A metric that yields no cell leaves the brand picture, brand colour included, so draw shows
    // the mark.
    if (cells.empty()) return picture;
    // The brand colour is cleared once a cell is shown, since draw only uses it when there is no
    // cell.
    picture.brandColor = QColor();
    picture.cell = std::move(cells.front());
    picture.labelInk = colors.labelInk;
    // Only the sparklinePro style puts a sparkline behind the figure, and it always shows CPU
    // history whatever the metric.
    if (config.tray.style == TrayDisplayStyle::sparklinePro) {
        picture.hasSparkline = true;
        picture.sparkline = sparklineValues(history);
        picture.sparklineColor = config.tray.useSemanticColors
                                     ? semanticNSColor(snapshot.cpu.totalPercent(), isDark)
                                     : colors.primaryInk;
    }
    return picture;
}

}  // namespace vexo
