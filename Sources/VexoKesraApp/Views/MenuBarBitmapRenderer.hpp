#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRectF>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Models/TrayDisplayStyle.hpp"
#include "VexoKesraApp/Views/TrayAppearance.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

class QPainter;

namespace vexo {

/// The picture of a tray item: a 22-point high row of metric cells (a small label over or beside
/// a live value) for the metrics enabled in the tray settings, optionally led by the brand mark,
/// in one of the four tray styles. Stateless; main thread only (it measures and draws text).
///
/// Coordinates are points with the origin at the top-left corner and y growing downwards; one
/// point is `scale` pixels of the image.
class MenuBarBitmapRenderer {
public:
    MenuBarBitmapRenderer() = delete;

    static constexpr double imageHeight = 22;
    static constexpr double outerMargin = 3;
    static constexpr double iconOnlyWidth = 24;

    /// One cell of the picture.
    struct MetricCell {
        std::string label;
        std::string value;
        /// Colour of the value text.
        QColor color;
        /// The cell's fixed width in the stacked and sparkline styles, in points.
        double minWidth;

        bool operator==(const MetricCell&) const = default;
    };

    /// The inks of one menu-bar appearance.
    struct Colors {
        QColor primaryInk;
        QColor labelInk;
        QColor calmInk;
        QColor dangerRed;
        QColor warningAmber;
        QColor clockTeal;
        QColor signalCyan;
        QColor poolViolet;
        QColor brandGreen;
        QColor batteryRed;

        /// The set for a dark (`isDark`) or a light menu bar.
        static const Colors& forAppearance(bool isDark);
    };

    /// The drawn picture. A template image counts only by its alpha: the tray tints it (Qt:
    /// an icon marked with `QIcon::setIsMask`).
    struct Image {
        QImage image;
        bool isTemplate;

        /// The size in points (the pixel size divided by the image's scale).
        QSizeF pointSize() const;
    };

    /// Where a cell style puts things: the image width and each cell's left edge and width.
    struct Layout {
        double width;
        /// The left edge of the sparkline box; only in `sparklinePro`.
        double sparklineX;
        std::vector<double> cellX;
        std::vector<double> cellWidth;
    };

    /// The picture for `config.tray` from one sample, the history (oldest first), the suite's
    /// virtual memory and whether VexoMemra is installed, for a dark or light menu bar, at
    /// `scale` pixels per point (a scale that is not a finite positive number draws at 1).
    static Image render(const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
                        const KesraAppConfiguration& config, const VexoVirtualMemorySummary& virtualMemory,
                        bool isVexoMemraInstalled, bool isDark, double scale = 1);
    /// The same picture for a panel whose appearance may be unknown. A dark or light panel gets
    /// the picture above. On a panel of unknown colour the dark panel's picture lies on a dark
    /// rounded chip the picture's size, so its light and semantic inks read on any panel.
    static Image render(const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
                        const KesraAppConfiguration& config, const VexoVirtualMemorySummary& virtualMemory,
                        bool isVexoMemraInstalled, TrayAppearance appearance, double scale = 1);

    /// The chip under the picture on a panel of unknown colour.
    static QColor unknownPanelChipColor();

    /// At most one cell per enabled metric, in the order of `config.tray.enabledMetrics`. With
    /// `useSemanticColors` off every value is in `primaryColor`.
    static std::vector<MetricCell> buildCells(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
                                              const VexoVirtualMemorySummary& virtualMemory,
                                              bool isVexoMemraInstalled, bool useSemanticColors,
                                              const QColor& primaryColor, bool isDark);

    /// The geometry of the three cell styles (`iconOnly` lays out like `stackedPro`; `render`
    /// never asks for it). `compactInline` measures the texts in its fonts.
    static Layout layout(TrayDisplayStyle style, const std::vector<MetricCell>& cells, bool showBrandIcon);

    /// From 88 % danger red, from 70 % warning amber, else (also for a value that is not a
    /// number) calm ink.
    static QColor semanticNSColor(double percent, bool isDark);

    /// The CPU sparkline on a fixed 0…100 % scale: a rounded backdrop, and with 2 values or more
    /// the filled area and the line.
    static void drawMiniSparkline(QPainter& painter, const QRectF& rect, const std::vector<double>& values,
                                  const QColor& color);

    /// A clear image `width` × `height` points at `scale`, drawn by `draw` with the painter in
    /// points and antialiased; marked as template when `isTemplate`.
    static Image drawImage(double width, double height, bool isTemplate, double scale,
                           const std::function<void(QPainter&)>& draw);

    /// The brand mark: a pulse polyline across the 22-point height, 1.75 wide, round ends.
    static void drawBrandMark(QPainter& painter, const QColor& color);

    /// The sides, in pixels, a square picture is offered at to trays that pick one of several
    /// (StatusNotifierItem hosts, which read every side offered on each change): 16 for small
    /// panels (GNOME's at its usual size), 22 for most (Plasma, LXQt, Xfce), 24 for swaybar in a
    /// 30-pixel bar, 32 for panels twice as dense; a host between them scales the nearest a little.
    static constexpr int squareSides[] = {16, 22, 24, 32};
    /// From this side up a square shows the label over the value in the application's type;
    /// below it, too small for that type to read, the label is in pixel type (5 pixels high, every
    /// stroke a whole pixel) over a figure without its unit sign, at least 10 pixels high.
    static constexpr int smallestUsualSide = 22;

    /// What lies under a square picture.
    enum class SquareBacking {
        /// Nothing: the panel shows through.
        none,
        /// A dark chip with rounded corners: the panel's colour is unknown.
        roundedChip,
        /// An opaque dark chip filling the square: the tray shows what a picture leaves transparent
        /// as black (an XEmbed tray without an alpha channel).
        squareChip,
    };

    /// The picture of one separate item in a square tray slot: the metric's label over its value,
    /// the value as large as the square allows and of one size on every item at a given side (a
    /// figure wider than the square is narrowed, never lowered), or the brand mark alone. It holds
    /// only what it draws, so equal pictures draw the same pixels; it is drawn at whatever side
    /// the tray's slot has.
    struct SquarePicture {
        /// The cell drawn; none: the brand mark alone.
        std::optional<MetricCell> cell;
        QColor labelInk;
        QColor brandColor;
        /// The CPU history drawn as the backdrop of the sparkline style (empty in the others).
        std::vector<double> sparkline;
        QColor sparklineColor;
        bool hasSparkline = false;
        bool isTemplate = false;
        SquareBacking backing = SquareBacking::none;

        bool operator==(const SquarePicture&) const = default;

        /// The picture `side` pixels square (a side below 1 draws 1).
        QImage draw(int side) const;
    };

    /// The figure a square below `smallestUsualSide` shows for a cell's value: without a trailing
    /// percent or degree sign (the label says what the figure is) and without the network's
    /// download arrow (the upload arrow of its label marks the item).
    static std::string shortFigure(const std::string& value);

    /// The square picture of an item for the single metric `metric` in the tray settings' style
    /// and colours, for a panel of `appearance` in a tray that shows transparency or not. A metric
    /// without a cell (no fan, no battery…) shows the brand mark, as the wide picture does. The
    /// controller asks for no picture in the `iconOnly` style, which has no separate items.
    static SquarePicture squarePicture(KesraMetricKind metric, const SystemKesraSnapshot& snapshot,
                                       const std::vector<TelemetryHistoryPoint>& history,
                                       const KesraAppConfiguration& config,
                                       const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled,
                                       TrayAppearance appearance, bool trayShowsTransparency);
    /// The brand mark alone, square.
    static SquarePicture squareBrandPicture(const KesraAppConfiguration& config, TrayAppearance appearance,
                                            bool trayShowsTransparency);
};

}  // namespace vexo
