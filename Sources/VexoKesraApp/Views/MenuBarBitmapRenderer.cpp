#include "VexoKesraApp/Views/MenuBarBitmapRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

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
constexpr double sparklineWidth = 28;
constexpr double sparklineHeight = 16;
constexpr double sparklineGap = 6;
constexpr double inlineLabelGap = 2.5;
constexpr std::size_t sparklineSamples = 24;
/// The chip on a panel of unknown colour: inset from the picture's edges, with round ends.
constexpr double chipInsetX = 0.5;
constexpr double chipInsetY = 1;
constexpr double chipRadius = 5;

QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

/// The rounded figure followed by `suffix`; "--" alone for a figure that is not a number.
std::string rounded(double value, const char* suffix) {
    if (!std::isfinite(value)) return TelemetryText::missing;
    return CLocaleFormat::roundedInteger(value) + suffix;
}

/// The figure with one decimal followed by `suffix`; "--" alone for a figure that is not a number.
std::string oneDecimal(double value, const char* suffix) {
    if (!std::isfinite(value)) return TelemetryText::missing;
    return CLocaleFormat::fixed(value, 1) + suffix;
}

QFont stackedLabelFont() { return VexoFonts::system(7.2, QFont::Bold); }
QFont stackedValueFont() { return VexoFonts::monospacedDigit(10, QFont::DemiBold); }
QFont inlineLabelFont() { return VexoFonts::system(9.5, QFont::DemiBold); }
QFont inlineValueFont() { return VexoFonts::monospacedDigit(11.5, QFont::Medium); }

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

/// The text centred in `rect`, its top on the rectangle's top; a text wider than the rectangle is
/// narrowed to its width rather than cut.
void drawFitted(QPainter& painter, const QRectF& rect, const QString& string, const QFont& font, const QColor& color) {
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
    const QFont labelFont = stackedLabelFont();
    const QFont valueFont = stackedValueFont();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double x = layout.cellX[i], w = layout.cellWidth[i];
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
    const double labelTop = (h - labelMetrics.height()) / 2 + 0.5;
    const double valueTop = (h - valueMetrics.height()) / 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double x = layout.cellX[i];
        const QString label = text(cells[i].label);
        painter.setFont(labelFont);
        painter.setPen(labelInk);
        painter.drawText(QPointF(x, labelTop + labelMetrics.ascent()), label);
        painter.setFont(valueFont);
        painter.setPen(cells[i].color);
        painter.drawText(QPointF(x + labelMetrics.horizontalAdvance(label) + inlineLabelGap, valueTop + valueMetrics.ascent()),
                         text(cells[i].value));
    }
}

/// The CPU history the sparkline shows: the last samples, oldest first.
std::vector<double> sparklineValues(const std::vector<TelemetryHistoryPoint>& history) {
    std::vector<double> values;
    const std::size_t first = history.size() > sparklineSamples ? history.size() - sparklineSamples : 0;
    for (std::size_t i = first; i < history.size(); ++i) values.push_back(history[i].cpuPercent);
    return values;
}

// A square picture, in shares of its side: the label's and the value's type sizes, the room
// between the label's capitals and the value's figures, and the side margins. The value's size
// keeps a three-character figure ("42%", "58°") inside the square; longer ones are narrowed.
constexpr double squareLabelSize = 0.40;
constexpr double squareValueSize = 0.62;
constexpr double squareGap = 0.06;
constexpr double squareMargin = 0.04;
/// On a chip the figures keep clear of its rounded edges.
constexpr double squareChipMargin = 0.08;
constexpr double squareChipRadius = 0.22;
/// The sparkline's line behind a square's figure.
constexpr double squareSparklineLineAlpha = 0.5;
/// The brand mark alone spans this share of the square's width.
constexpr double squareBrandWidth = 0.86;

/// The text centred on `centreX` with its baseline at `baseline`; a text wider than `maxWidth` is
/// narrowed to it, its height kept.
void drawCentredOnBaseline(QPainter& painter, double centreX, double baseline, double maxWidth, const QString& string,
                           const QFont& font, const QColor& color) {
    const double advance = QFontMetricsF(font).horizontalAdvance(string);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.translate(centreX, baseline);
    if (advance > maxWidth && advance > 0) painter.scale(maxWidth / advance, 1);
    painter.drawText(QPointF(-advance / 2, 0), string);
    painter.restore();
}

}  // namespace

QSizeF MenuBarBitmapRenderer::Image::pointSize() const { return image.deviceIndependentSize(); }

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
    const Colors& colors = Colors::forAppearance(isDark);
    const MemoryDisplayFormat memoryFormat = config.memoryDisplayFormat;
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
                cell = {"CPU", rounded(total, "%"), semanticNSColor(total, isDark), 27};
                break;
            }
            case KesraMetricKind::clock: {
                const std::optional<double> gigahertz = snapshot.silicon.headlineClockGHz();
                if (!gigahertz) continue;
                cell = {"GHZ", oneDecimal(*gigahertz, "G"), colors.clockTeal, 29};
                break;
            }
            case KesraMetricKind::memory: {
                const MemorySnapshot& memory = snapshot.memory;
                QColor color = colors.calmInk;
                if (memory.pressureLevel == MemoryPressureLevel::warning) color = colors.warningAmber;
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
                if (memoryFormat == MemoryDisplayFormat::usedGB) value = virtualMemory.compactVirtualUsedToken();
                if (memoryFormat == MemoryDisplayFormat::both)
                    value = virtualMemory.compactVirtualUsedToken() + "\u00B7" + percent;
                QColor color = colors.signalCyan;
                if (virtualMemory.isVexoMemraVirtualExpansionActive()) color = colors.poolViolet;
                if (virtualMemory.pressureLevel == "critical") color = colors.dangerRed;
                cell = {"VRAM", value, color, widthFor(28, 34, 48)};
                break;
            }
            case KesraMetricKind::temperature: {
                const std::optional<double> celsius = snapshot.thermal.headlineCelsius();
                if (!celsius || !std::isfinite(*celsius)) {
                    cell = {"TMP", TelemetryText::missing, colors.calmInk, 25};
                    break;
                }
                // The thresholds compare degrees Celsius whatever unit is shown.
                QColor color = colors.clockTeal;
                if (*celsius >= 72) color = colors.warningAmber;
                if (*celsius >= 88) color = colors.dangerRed;
                cell = {"TMP", formatCompact(config.temperatureUnit, *celsius), color, 25};
                break;
            }
            case KesraMetricKind::gpu: {
                const double utilization = snapshot.gpu.deviceUtilizationPercent;  // not clamped
                cell = {"GPU", rounded(utilization, "%"), semanticNSColor(utilization, isDark), 27};
                break;
            }
            case KesraMetricKind::fan: {
                const std::optional<double> rpm = snapshot.thermal.maxFanRPM();
                if (!rpm) continue;
                // The range is chosen before rounding: 999.6 rpm reads "1000", 1000 rpm "1.0k".
                const std::string value =
                    std::isfinite(*rpm) && *rpm >= 1000 ? oneDecimal(*rpm / 1000, "k") : rounded(*rpm, "");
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
                cell = {"\u2191" + VexoByteFormatter::compactRate(snapshot.network.uploadBytesPerSec),
                        "\u2193" + VexoByteFormatter::compactRate(snapshot.network.downloadBytesPerSec),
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
                const bool low = !battery.isPluggedIn && battery.chargePercent <= 20;
                cell = {"BAT", (battery.isCharging ? "\u26A1" : "") + std::to_string(battery.chargePercent) + "%",
                        low ? colors.batteryRed : colors.primaryInk, 29};
                break;
            }
        }
        if (!useSemanticColors) cell.color = primaryColor;
        cells.push_back(std::move(cell));
    }
    return cells;
}

MenuBarBitmapRenderer::Layout MenuBarBitmapRenderer::layout(TrayDisplayStyle style, const std::vector<MetricCell>& cells,
                                                            bool showBrandIcon) {
    Layout out{.width = 0, .sparklineX = 0, .cellX = {}, .cellWidth = {}};
    const bool inlineStyle = style == TrayDisplayStyle::compactInline;
    const bool sparkline = style == TrayDisplayStyle::sparklinePro;
    const double brand = showBrandIcon ? (sparkline ? sparklineBrandSlot : brandSlot) : 0;
    const double spacing = inlineStyle ? inlineSpacing : stackedSpacing;

    double x = brand + outerMargin;
    if (sparkline) {
        out.sparklineX = x;
        x += sparklineWidth + sparklineGap;
    }
    std::optional<QFontMetricsF> labelMetrics, valueMetrics;
    if (inlineStyle) {
        labelMetrics.emplace(inlineLabelFont());
        valueMetrics.emplace(inlineValueFont());
    }
    double sum = 0;
    for (const MetricCell& cell : cells) {
        double width = ViewLength::finite(cell.minWidth);
        if (inlineStyle) {
            width = std::ceil(labelMetrics->horizontalAdvance(text(cell.label)) + inlineLabelGap +
                              valueMetrics->horizontalAdvance(text(cell.value)));
        }
        out.cellX.push_back(x);
        out.cellWidth.push_back(width);
        x += width + spacing;
        sum += width;
    }
    const double gaps = cells.empty() ? 0 : spacing * double(cells.size() - 1);
    const double lead = sparkline ? sparklineWidth + sparklineGap : 0;
    out.width = std::ceil(brand + lead + sum + gaps + 2 * outerMargin);
    return out;
}

void MenuBarBitmapRenderer::drawMiniSparkline(QPainter& painter, const QRectF& rect, const std::vector<double>& values,
                                              const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backdrop;
    backdrop.addRoundedRect(rect, 3, 3);
    painter.fillPath(backdrop, withAlpha(color, 0.12));
    painter.strokePath(backdrop, QPen(withAlpha(color, 0.32), 0.75));
    if (values.size() >= 2) {
        // Inside a 1-point inset (1.5 points lower at the top): 0 % lies 1 point above the
        // bottom edge, 100 % 2 points below the top edge.
        const QSizeF inner(rect.width() - 2, rect.height() - 1);
        const QPainterPath line =
            KesraSparklineLineShape{values, 0, 100}.path(inner).translated(rect.left() + 1, rect.top() + 1);
        QPainterPath area = line;
        area.lineTo(rect.right() - 1, rect.bottom() - 1);
        area.lineTo(rect.left() + 1, rect.bottom() - 1);
        area.closeSubpath();
        area.setFillRule(Qt::WindingFill);
        painter.fillPath(area, withAlpha(color, 0.28));
        QPen pen(color, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.strokePath(line, pen);
    }
    painter.restore();
}

void MenuBarBitmapRenderer::drawBrandMark(QPainter& painter, const QColor& color) {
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
    const double s = std::isfinite(scale) && scale > 0 ? scale : 1;
    QImage image(ViewLength::ceilPixels(width * s), ViewLength::ceilPixels(height * s),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s);
    image.fill(Qt::transparent);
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

    if (tray.style == TrayDisplayStyle::iconOnly || cells.empty()) {
        return drawImage(iconOnlyWidth, imageHeight, isTemplate, scale,
                         [&](QPainter& painter) { drawBrandMark(painter, brandColor); });
    }

    const Layout geometry = layout(tray.style, cells, tray.showBrandIcon);
    return drawImage(geometry.width, imageHeight, isTemplate, scale, [&](QPainter& painter) {
        if (tray.showBrandIcon) drawBrandMark(painter, brandColor);
        if (tray.style == TrayDisplayStyle::compactInline) {
            drawInlineCells(painter, cells, geometry, colors.labelInk);
            return;
        }
        if (tray.style == TrayDisplayStyle::sparklinePro) {
            const std::vector<double> values = sparklineValues(history);
            const QColor color = tray.useSemanticColors ? semanticNSColor(snapshot.cpu.totalPercent(), isDark)
                                                        : colors.primaryInk;
            drawMiniSparkline(painter, QRectF(geometry.sparklineX, 3, sparklineWidth, sparklineHeight), values, color);
        }
        drawStackedCells(painter, cells, geometry, colors.labelInk);
    });
}

QColor MenuBarBitmapRenderer::unknownPanelChipColor() { return QColor(30, 31, 35, 235); }

MenuBarBitmapRenderer::Image MenuBarBitmapRenderer::render(const SystemKesraSnapshot& snapshot,
                                                           const std::vector<TelemetryHistoryPoint>& history,
                                                           const KesraAppConfiguration& config,
                                                           const VexoVirtualMemorySummary& virtualMemory,
                                                           bool isVexoMemraInstalled, TrayAppearance appearance,
                                                           double scale) {
    const bool isDark = appearance != TrayAppearance::light;
    Image picture = render(snapshot, history, config, virtualMemory, isVexoMemraInstalled, isDark, scale);
    if (appearance != TrayAppearance::unknown) return picture;
    const QSizeF size = picture.pointSize();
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
    const int pixels = std::max(side, 1);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = pixels;
    // The wide picture's 22-point height, for what is drawn to its proportions.
    const double scale = s / imageHeight;
    if (onChip) {
        QPainterPath chip;
        chip.addRoundedRect(QRectF(0, 0, s, s), s * squareChipRadius, s * squareChipRadius);
        painter.fillPath(chip, unknownPanelChipColor());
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
        drawMiniSparkline(painter, QRectF(1, 1, imageHeight - 2, imageHeight - 2), sparkline,
                          withAlpha(sparklineColor, squareSparklineLineAlpha));
        painter.restore();
    }
    const QFont labelFont = VexoFonts::system(s * squareLabelSize, QFont::Bold);
    const QFont valueFont = VexoFonts::monospacedDigit(s * squareValueSize, QFont::DemiBold);
    const double labelCap = QFontMetricsF(labelFont).capHeight();
    const double valueCap = QFontMetricsF(valueFont).capHeight();
    const double top = (s - (labelCap + s * squareGap + valueCap)) / 2;
    const double width = s - 2 * std::max(1.0, s * (onChip ? squareChipMargin : squareMargin));
    drawCentredOnBaseline(painter, s / 2, top + labelCap, width, text(cell->label), labelFont, labelInk);
    drawCentredOnBaseline(painter, s / 2, s - top, width, text(cell->value), valueFont, cell->color);
    return image;
}

MenuBarBitmapRenderer::SquarePicture MenuBarBitmapRenderer::squareBrandPicture(const KesraAppConfiguration& config,
                                                                                TrayAppearance appearance) {
    const Colors& colors = Colors::forAppearance(appearance != TrayAppearance::light);
    SquarePicture picture;
    picture.brandColor = config.tray.useSemanticColors ? colors.brandGreen : colors.primaryInk;
    picture.isTemplate = !config.tray.useSemanticColors;
    picture.onChip = appearance == TrayAppearance::unknown;
    return picture;
}

MenuBarBitmapRenderer::SquarePicture MenuBarBitmapRenderer::squarePicture(
    KesraMetricKind metric, const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
    const KesraAppConfiguration& config, const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled,
    TrayAppearance appearance) {
    SquarePicture picture = squareBrandPicture(config, appearance);
    if (config.tray.style == TrayDisplayStyle::iconOnly) return picture;
    const bool isDark = appearance != TrayAppearance::light;
    const Colors& colors = Colors::forAppearance(isDark);
    KesraAppConfiguration single = config;
    single.tray.enabledMetrics = {metric};
    std::vector<MetricCell> cells = buildCells(snapshot, single, virtualMemory, isVexoMemraInstalled,
                                               config.tray.useSemanticColors, colors.primaryInk, isDark);
    if (cells.empty()) return picture;
    picture.brandColor = QColor();
    picture.cell = std::move(cells.front());
    picture.labelInk = colors.labelInk;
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
