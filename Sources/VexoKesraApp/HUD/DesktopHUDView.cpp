/*
 * Builds the HUD's layout from the view model with the presenter and layout of the chosen mode,
 * places its pieces and paints them over a frame of shadow, themed backdrop and gradient border,
 * centred and scaled in the widget. `rebuild` compares each new placement with the last one and
 * marks only the device pixels whose pieces draw differently as stale. `picture` then repaints
 * those pieces over a cached frame layer into a kept device-pixel picture, and `paintEvent` copies
 * it rectangle by rectangle. A painter whose device transform cannot take the picture pixel for
 * pixel gets the HUD drawn directly. Pointer, context-menu and tooltip events map widget positions
 * through the inverse layout transform to `HUDLayoutContext` tags.
 */
#include "VexoKesraApp/HUD/DesktopHUDView.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QToolTip>

#include "VexoKesraApp/HUD/HUDCompactCardLayout.hpp"
#include "VexoKesraApp/HUD/HUDCompactCardPresenter.hpp"
#include "VexoKesraApp/HUD/HUDNotchIslandLayout.hpp"
#include "VexoKesraApp/HUD/HUDNotchIslandPresenter.hpp"
#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKesraApp/HUD/HUDPillLayout.hpp"
#include "VexoKesraApp/HUD/HUDPillPresenter.hpp"
#include "VexoKesraApp/HUD/HUDProTelemetryLayout.hpp"
#include "VexoKesraApp/HUD/HUDProTelemetryPresenter.hpp"
#include "VexoKesraApp/HUD/HUDStripLayout.hpp"
#include "VexoKesraApp/HUD/HUDStripPresenter.hpp"
#include "VexoKesraApp/HUD/HUDTopBarLayout.hpp"
#include "VexoKesraApp/HUD/HUDTopBarPresenter.hpp"
#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKesraApp/Processes/ProcessActionContextMenu.hpp"
#include "VexoKesraApp/Processes/ProcessIconCache.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"

namespace vexo {

namespace {

/// The opaque colour standing for a blurred material on a desktop without blur.
QColor materialBase(HUDFramePresenter::Material material) {
    // Popover material gets the lighter grey; every other material gets the darker one.
    return material == HUDFramePresenter::Material::popover ? QColor(52, 54, 60) : QColor(22, 24, 29);
}

/// A blurred rounded rectangle of `size` in `color`, with `blur` points of soft edge around it.
QImage shadowImage(QSizeF size, double radius, double blur, const QColor& color, double scale) {
    // The image reaches twice the blur beyond the shape on every side, so the three box passes can
    // spread the edge without it being cut off.
    const double margin = blur * 2;
    const QSize pixels(KesraRounding::ceilingInt((size.width() + margin * 2) * scale, 1),
                       KesraRounding::ceilingInt((size.height() + margin * 2) * scale, 1));
    // The key holds the device-pixel size, radius, blur and the colour as eight hex digits, so
    // shadows that match on all of these share one cached pixmap.
    const QString key = QStringLiteral("vexo-hud-shadow/%1x%2/%3/%4/%5")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(color.rgba(), 8, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached.toImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shape is given in points and the painter scales it, so the image holds device pixels
        // at `scale`.
        painter.scale(scale, scale);
        painter.fillPath(VexoGlassShape::roundedRect(QRectF(QPointF(margin, margin), size), radius), color);
    }
    // Three box blurs approach a Gaussian of the shadow's radius.
    const int reach = std::max(1, KesraRounding::roundedInt(blur * scale / 3, 1));
    const int width = image.width(), height = image.height();
    // One buffer, sized for the longer side, is reused for every row and column.
    std::vector<QRgb> line(static_cast<std::size_t>(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        // With `horizontal` at 0 the lines are columns (length = height); with 1 they are rows, so
        // each pass blurs vertically, then horizontally.
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int lines = horizontal != 0 ? height : width;
            const int length = horizontal != 0 ? width : height;
            for (int l = 0; l < lines; ++l) {
                auto pixel = [&](int i) -> QRgb& {
                    return horizontal != 0 ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                                           : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
                };
                // The line is copied first, so the written results never feed the running sums of
                // later pixels.
                for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = pixel(i);
                int sums[4] = {0, 0, 0, 0};
                const auto add = [&](int i, int sign) {
                    // Indices outside the line add nothing while `count` stays whole, so the edges
                    // average with transparent pixels and fade out.
                    if (i < 0 || i >= length) return;
                    const QRgb value = line[static_cast<std::size_t>(i)];
                    sums[0] += sign * qAlpha(value);
                    sums[1] += sign * qRed(value);
                    sums[2] += sign * qGreen(value);
                    sums[3] += sign * qBlue(value);
                };
                // Primes the window for pixel 0: indices -reach through reach, of which only those
                // from 0 count.
                for (int i = -reach; i <= reach; ++i) add(i, 1);
                const int count = reach * 2 + 1;
                for (int i = 0; i < length; ++i) {
                    // Averaging premultiplied channels keeps every colour channel at or below
                    // alpha, so the result stays valid premultiplied data.
                    pixel(i) = qRgba(sums[1] / count, sums[2] / count, sums[3] / count, sums[0] / count);
                    // Slides the window one pixel: the leftmost sample drops out and the next one
                    // beyond the right edge comes in.
                    add(i - reach, -1);
                    add(i + reach + 1, 1);
                }
            }
        }
    }
    QPixmapCache::insert(key, QPixmap::fromImage(image));
    return image;
}

// Fills the opaque material colour first, so the themed layers above it, partly transparent, never
// show the desktop through them.
void paintBackdrop(QPainter& painter, const QRectF& rect, const HUDFramePresenter::Style& style, VexoProductPalette palette) {
    painter.fillRect(rect, materialBase(style.material));
    switch (style.theme) {
        case HUDThemeStyle::tintrelle: {
            const auto stops = VexoProductPaletteColors::groundStops(palette);
            QLinearGradient ground(0, 0, 1, 1);
            // In bounding-box mode the gradient runs from the rect's top-left corner to its
            // bottom-right whatever the rect's size.
            ground.setCoordinateMode(QGradient::ObjectBoundingMode);
            ground.setColorAt(0, withOpacity(stops.topLeft, 0.84));
            ground.setColorAt(0.5, withOpacity(stops.middle, 0.86));
            ground.setColorAt(1, withOpacity(stops.bottomRight, 0.92));
            painter.fillRect(rect, ground);
            // White highlight centred on the top-left corner: flat at 0.11 for the first 4 of its
            // 210 points, then fading to nothing at the edge.
            QRadialGradient highlight(rect.topLeft(), 210);
            highlight.setColorAt(0, whiteWithOpacity(0.11));
            highlight.setColorAt(4.0 / 210.0, whiteWithOpacity(0.11));
            highlight.setColorAt(1, whiteWithOpacity(0));
            painter.fillRect(rect, highlight);
            return;
        }
        case HUDThemeStyle::obsidianGlass: {
            QLinearGradient glass(0, 0, 1, 1);
            glass.setCoordinateMode(QGradient::ObjectBoundingMode);
            glass.setColorAt(0, withOpacity(QColor(12, 17, 23), 0.88));
            glass.setColorAt(1, withOpacity(QColor(7, 10, 15), 0.94));
            painter.fillRect(rect, glass);
            return;
        }
        // The frost theme only darkens the material colour with 36% black.
        case HUDThemeStyle::crystalFrost: painter.fillRect(rect, blackWithOpacity(0.36)); return;
    }
}

void paintShadow(QPainter& painter, const QRectF& rect, const HUDFramePresenter::Style& style) {
    const double scale = HUDPaint::deviceScale(painter);
    const QImage shadow = shadowImage(rect.size(), style.cornerRadius, style.shadowRadius, style.shadowColor, scale);
    // Same margin as `shadowImage`, so the image lines up with the rect before `shadowOffset`
    // moves it.
    const double margin = style.shadowRadius * 2;
    painter.drawImage(QRectF(rect.topLeft() - QPointF(margin, margin) + style.shadowOffset,
                             QSizeF(rect.width() + margin * 2, rect.height() + margin * 2)),
                      shadow);
}

void paintBorder(QPainter& painter, const QRectF& rect, const HUDFramePresenter::Style& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient border(0, 0, 1, 1);
    border.setCoordinateMode(QGradient::ObjectBoundingMode);
    border.setColorAt(0, style.borderStart);
    border.setColorAt(1, style.borderEnd);
    QPen pen(QBrush(border), style.borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on its path, so insetting by half the width keeps it inside the rect;
    // the radius shrinks by the same amount to stay concentric with the clip.
    const double inset = style.borderWidth / 2;
    painter.drawPath(VexoGlassShape::roundedRect(rect.adjusted(inset, inset, -inset, -inset), style.cornerRadius - inset));
    painter.restore();
}

/// The part of a frame of `size` that its border, antialiasing included, leaves alone.
QPainterPath insideBorder(QSizeF size, const HUDFramePresenter::Style& style) {
    // One point beyond the border's width leaves room for its antialiased edge.
    const double reach = style.borderWidth + 1;
    return VexoGlassShape::roundedRect(QRectF(QPointF(0, 0), size).adjusted(reach, reach, -reach, -reach),
                                       style.cornerRadius - reach);
}

/// The device pixels a piece may draw on, through `toPixels` (layout to picture pixels).
QRect pixelsOf(const HUDNode::Piece& piece, const QTransform& toPixels) {
    // `toAlignedRect` rounds outward, so every partly covered device pixel counts.
    return toPixels.mapRect(piece.inkBounds()).toAlignedRect();
}

/// Where a new layout must be repainted over the one before it, in the picture's device pixels
/// (none: everywhere), `toPixels` taking layout coordinates there: the pieces that draw
/// differently, where they were and where they are now, each out to whole device pixels. The
/// area then grows over the whole of every piece it reaches, since a gradient or a scaled picture
/// drawn in part may round its pixels differently from one drawn whole; at a fractional pixel
/// ratio a piece shares the device pixels at its edges with its neighbours, and those are drawn
/// again with it. While the border is drawn over the content (`insideBorder` given: where it
/// never reaches, in layout coordinates), an area that reaches the border repaints everything,
/// for the same reason.
std::optional<QRegion> changedArea(const HUDNode::Placement& before, const HUDNode::Placement& now,
                                   const QTransform& toPixels, const std::optional<QPainterPath>& insideBorder) {
    // Indexes `before.pieces` by the indices of `now.pieces`, so both placements must hold the
    // same number of pieces; `rebuild` checks that before calling.
    QRegion area;
    for (std::size_t index = 0; index < now.pieces.size(); ++index) {
        if (now.pieces[index].isSame(before.pieces[index])) continue;
        area += pixelsOf(before.pieces[index], toPixels);
        area += pixelsOf(now.pieces[index], toPixels);
    }
    // An empty region means nothing to repaint, unlike `std::nullopt`, which means repaint
    // everything.
    if (area.isEmpty()) return area;
    // Runs until a full sweep adds nothing: a piece taken in whole can reach further pieces. It
    // ends because the area only grows and each piece's pixels are added at most once.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& piece : now.pieces) {
            const QRect ink = pixelsOf(piece, toPixels);
            // Only pieces the area touches and does not yet hold entirely are added.
            if (area.intersects(ink) && !(QRegion(ink) - area).isEmpty()) {
                area += ink;
                grew = true;
            }
        }
    }
    if (insideBorder) {
        // Each rectangle of the area is mapped back to layout coordinates and tested against the
        // path that the border never reaches.
        const QTransform inverse = toPixels.inverted();
        for (const QRect& rect : area) {
            if (!insideBorder->contains(inverse.mapRect(QRectF(rect)))) return std::nullopt;
        }
    }
    return area;
}

/// Widget coordinates that cover `pixels` (device pixels of a picture at `ratio`): each rectangle
/// out to whole points, so that the device pixels Qt repaints for them (those whose centre lies
/// inside, at any ratio) include every one of `pixels`.
QRegion coveringPoints(const QRegion& pixels, double ratio) {
    QRegion points;
    for (const QRect& rect : pixels) {
        // `QRect::right()` is inclusive, hence the `+ 1`. Example at ratio 1.5: pixels 3 to 5 give
        // points floor(2) = 2 to ceil(4) = 4, a rect of width 2 that covers them.
        const int left = static_cast<int>(std::floor(rect.left() / ratio));
        const int top = static_cast<int>(std::floor(rect.top() / ratio));
        const int right = static_cast<int>(std::ceil((rect.right() + 1) / ratio));
        const int bottom = static_cast<int>(std::ceil((rect.bottom() + 1) / ratio));
        points += QRect(left, top, right - left, bottom - top);
    }
    return points;
}

/// The device pixels of a picture at `ratio` that a rectangle of widget coordinates reaches, within
/// `bounds`.
QRect reachedPixels(const QRect& points, double ratio, const QRect& bounds) {
    // The inverse of `coveringPoints`: floor and ceil push the edges outward, then the result is
    // clipped to the picture.
    const int left = static_cast<int>(std::floor(points.left() * ratio));
    const int top = static_cast<int>(std::floor(points.top() * ratio));
    const int right = static_cast<int>(std::ceil((points.right() + 1) * ratio));
    const int bottom = static_cast<int>(std::ceil((points.bottom() + 1) * ratio));
    return QRect(left, top, right - left, bottom - top) & bounds;
}

/// `from`'s pixels in `rect` written over `to`'s, two pictures of one size and format.
void copyPixels(QImage& to, const QImage& from, const QRect& rect) {
    const QRect area = rect & to.rect() & from.rect();
    if (area.isEmpty()) return;
    // Four bytes per pixel, as in the 32-bit ARGB images that `deviceImage` makes.
    const auto bytes = static_cast<std::size_t>(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + static_cast<std::ptrdiff_t>(area.left()) * 4,
                    from.constScanLine(y) + static_cast<std::ptrdiff_t>(area.left()) * 4, bytes);
    }
}

}  // namespace

DesktopHUDView::DesktopHUDView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), scheduler_(new KesraRefreshScheduler(this, [this] { rebuild(); })) {
    // A translucent, non-opaque widget, so the area around the rounded frame and its shadow shows
    // what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    // The HUD belongs to VexoKesra, whatever the running program is called.
    context_.runningApp = currentAppIdentity().value_or(VexoAppIdentity::vexoKesra);
    // Default icon provider and process menu, both replaceable through the setters.
    context_.processIcon = [](const TopProcessEntry& process) { return ProcessIconCache::shared().icon(process); };
    processMenuHandler_ = [this](const TopProcessEntry& process, const QPoint& position) {
        ProcessActionContextMenu::make(process, viewModel_, KesraSuiteAccess::system(), this)->popup(position);
    };
    // Each state change only asks the scheduler; the layout is built again when the scheduler
    // calls back.
    connect(&viewModel_, &KesraStudioViewModel::stateChanged, scheduler_, &KesraRefreshScheduler::request);
    // Forwards the gesture's report to the public callback only when one is set.
    moveGesture_.onMoveStarted = [this](bool started) {
        if (onMoveStarted) onMoveStarted(started);
    };
    // An initial layout gives `sizeHint` and the first paint a real size and placement.
    rebuild();
}

DesktopHUDView::~DesktopHUDView() = default;

void DesktopHUDView::setProcessIconProvider(std::function<QPixmap(const TopProcessEntry&)> provider) {
    context_.processIcon = std::move(provider);
    // Lays out and repaints whole, so rows already drawn take icons from the new provider.
    refreshNow();
}

void DesktopHUDView::setProcessMenuHandler(std::function<void(const TopProcessEntry&, const QPoint&)> handler) {
    processMenuHandler_ = std::move(handler);
}

void DesktopHUDView::setSuiteCommandBus(VexoSuiteCommandBus* bus) { bus_ = bus; }

void DesktopHUDView::setDrawsShadow(bool draws) {
    drawsShadow_ = draws;
    // A full repaint; the shadow flag is part of the frame key, so the next paint draws the frame
    // layer and the picture again.
    update();
}

HUDNode DesktopHUDView::layoutNode(const DesktopHUDInput& input, const HUDLayoutContext& context,
                                   std::vector<TopProcessEntry>* processRows) {
    // Compact card, pro telemetry and top bar get their stacking, padding and (for the first two)
    // fixed width here; pill, strip and notch island come from their layouts as built.
    switch (input.hud.layout) {
        case HUDLayoutMode::compactCard:
            return HUDNode::column(9, HUDNode::Align::leading,
                                   HUDCompactCardLayout::build(HUDCompactCardPresenter::present(input), context))
                .padding(12, 12)
                .width(266);
        case HUDLayoutMode::horizontalPill: return HUDPillLayout::build(HUDPillPresenter::present(input), context);
        case HUDLayoutMode::verticalStrip: return HUDStripLayout::build(HUDStripPresenter::present(input), context);
        case HUDLayoutMode::proTelemetry: {
            const auto model = HUDProTelemetryPresenter::present(input);
            // Only the pro layout fills `processRows`, in row order, so a row's offset from
            // `processRowTag` indexes this list.
            if (processRows != nullptr && model.processes) {
                for (const auto& row : model.processes->rows) processRows->push_back(row.process);
            }
            return HUDNode::column(10, HUDNode::Align::leading, HUDProTelemetryLayout::build(model, context))
                .padding(13, 13)
                .width(332);
        }
        case HUDLayoutMode::topBar:
            return HUDNode::row(11, HUDTopBarLayout::build(HUDTopBarPresenter::present(input), context)).padding(12, 6);
        case HUDLayoutMode::notchIsland:
            return HUDNotchIslandLayout::build(HUDNotchIslandPresenter::present(input), context);
    }
    // Reached only for a layout value outside the cases above: an empty column.
    return HUDNode::column(0, HUDNode::Align::leading, {});
}

bool DesktopHUDView::isClearOfBorder(const HUDNode::Placement& placement, QSizeF size, const HUDFramePresenter::Style& style) {
    const QPainterPath inside = insideBorder(size, style);
    // True for a placement with no pieces; otherwise every piece's ink must lie inside the path.
    return std::all_of(placement.pieces.begin(), placement.pieces.end(),
                       [&](const HUDNode::Piece& piece) { return inside.contains(piece.inkBounds()); });
}

std::optional<double> DesktopHUDView::keptPictureRatio(const QTransform& device) {
    const double ratio = device.m11();
    // The ratio is the horizontal scale. Anything beyond a plain scale (rotation, shear,
    // projection), a different vertical scale, a ratio that is zero, negative or NaN, or one above
    // 8 is refused.
    if (device.type() > QTransform::TxScale || device.m22() != ratio || !(ratio > 0) || ratio > 8) return std::nullopt;
    // A fractional offset would place picture pixels between device pixels. Example: scale 2 with
    // dx 3 gives 2; dx 3.5 gives none.
    if (device.dx() != std::round(device.dx()) || device.dy() != std::round(device.dy())) return std::nullopt;
    return ratio;
}

// Builds the new input, style, layout and placement, decides how much of the kept picture they
// make stale, then commits them all before asking for a repaint.
void DesktopHUDView::rebuild() {
    DesktopHUDInput input = DesktopHUDInput::from(viewModel_);
    const HUDFramePresenter::Style style = HUDFramePresenter::style(input);
    std::vector<TopProcessEntry> processRows;
    auto node = std::make_unique<HUDNode>(layoutNode(input, context_, &processRows));
    const QSizeF size = node->size();
    HUDNode::Placement placement = node->place(QRectF(QPointF(0, 0), size));
    const bool borderClear = isClearOfBorder(placement, size, style);

    // The same frame and the same pieces in the same order: only the pieces that draw differently
    // are repainted.
    const bool sameFrame = node_ != nullptr && style == style_ && size == layoutSize_ &&
                           input.hud.palette == input_.hud.palette && borderClear == isBorderClear_ &&
                           placement.pieces.size() == placement_.pieces.size();
    // Measured in the device pixels of the picture kept (a picture at another ratio is drawn whole).
    const double ratio = pictureKey_ ? pictureKey_->ratio : devicePixelRatioF();
    std::optional<QRegion> changed;
    if (sameFrame) {
        // Layout coordinates to widget points, then points to the picture's device pixels.
        changed = changedArea(placement_, placement, layoutTransform() * QTransform::fromScale(ratio, ratio),
                              borderClear ? std::nullopt : std::optional(insideBorder(size, style)));
    }

    // The old node is replaced only after the new placement is stored, and the new node is kept
    // alive alongside the placement whose pieces use it.
    input_ = std::move(input);
    style_ = style;
    processRows_ = std::move(processRows);
    placement_ = std::move(placement);
    node_ = std::move(node);
    layoutSize_ = size;
    isBorderClear_ = borderClear;
    // No area means the frame changed or the change reached the border: the whole picture and
    // widget are repainted.
    if (!changed) {
        isPictureStale_ = true;
        update();
    } else if (!changed->isEmpty()) {
        // Stale areas add up, since several rebuilds may run before the next paint.
        stalePictureArea_ += *changed;
        // Asks Qt for the widget points covering the stale pixels only.
        update(coveringPoints(*changed, ratio));
    }
}

void DesktopHUDView::refreshNow() {
    rebuild();
    // The whole picture is marked stale whatever the comparison found, and the geometry is
    // refreshed for a possibly new size hint.
    isPictureStale_ = true;
    updateGeometry();
    update();
}

QSizeF DesktopHUDView::fittingSize() {
    // Has the side effects of a rebuild, including any repaint it asks for.
    rebuild();
    return layoutSize_;
}

QSize DesktopHUDView::sizeHint() const {
    const double scale = style_.scale;
    // The scaled layout size, rounded up to whole points, never below 140 by 25.
    return {KesraRounding::ceilingInt(std::max(layoutSize_.width() * scale, 140.0), 140),
            KesraRounding::ceilingInt(std::max(layoutSize_.height() * scale, 25.0), 25)};
}

QTransform DesktopHUDView::layoutTransform() const {
    QTransform transform;
    // Centres the layout in the widget at the HUD scale. Example: a 300×100 widget with a 266×80
    // layout at scale 1 puts the layout's origin at (17, 10).
    transform.translate(width() / 2.0, height() / 2.0);
    transform.scale(style_.scale, style_.scale);
    transform.translate(-layoutSize_.width() / 2, -layoutSize_.height() / 2);
    return transform;
}

QPainterPath DesktopHUDView::outline() const {
    return layoutTransform().map(VexoGlassShape::roundedRect(QRectF(QPointF(0, 0), layoutSize_), style_.cornerRadius));
}

void DesktopHUDView::paintFrame(QPainter& painter, const QRectF& rect, const HUDFramePresenter::Style& style,
                                VexoProductPalette palette, bool drawShadow, const std::function<void()>& paintContent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow falls outside the frame, so it is drawn before the rounded clip is set.
    if (drawShadow) paintShadow(painter, rect, style);
    painter.save();
    painter.setClipPath(VexoGlassShape::roundedRect(rect, style.cornerRadius));
    paintBackdrop(painter, rect, style, palette);
    if (paintContent) paintContent();
    painter.restore();
    // Drawn after the clip is restored, so the full width of the stroke shows over backdrop and
    // content.
    paintBorder(painter, rect, style);
    painter.restore();
}

DesktopHUDView::FrameKey DesktopHUDView::frameKey(const QPaintDevice& device, double ratio) const {
    // Device pixels of the whole widget, rounded up, so the picture covers the widget at this
    // ratio.
    const QSize pixels(KesraRounding::ceilingInt(width() * ratio, 1), KesraRounding::ceilingInt(height() * ratio, 1));
    const QPoint dpi(device.logicalDpiX(), device.logicalDpiY());
    return FrameKey{pixels, ratio, dpi, layoutSize_, style_, input_.hud.palette, drawsShadow_, isBorderClear_};
}

QImage DesktopHUDView::deviceImage(const FrameKey& key) {
    QImage image(key.pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.ratio);
    // Dots per inch divided by 0.0254 gives dots per metre, so text drawn into the image is sized
    // as for the device.
    image.setDotsPerMeterX(KesraRounding::roundedInt(key.dpi.x() / 0.0254, 3780));
    image.setDotsPerMeterY(KesraRounding::roundedInt(key.dpi.y() / 0.0254, 3780));
    image.fill(Qt::transparent);
    return image;
}

const QImage& DesktopHUDView::frameLayer(const FrameKey& key) {
    // The layer is kept while every field of the key matches, including size, ratio, style,
    // palette, shadow flag and border placement.
    if (layerKey_ == key) return frameLayer_;
    QImage layer = deviceImage(key);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(layoutTransform());
        const QRectF bounds(QPointF(0, 0), layoutSize_);
        if (drawsShadow_) paintShadow(painter, bounds, style_);
        painter.save();
        painter.setClipPath(VexoGlassShape::roundedRect(bounds, style_.cornerRadius));
        paintBackdrop(painter, bounds, style_, input_.hud.palette);
        painter.restore();
        // Only when no piece reaches the border; otherwise `picture` draws it over the content.
        if (isBorderClear_) paintBorder(painter, bounds, style_);
    }
    frameLayer_ = std::move(layer);
    layerKey_ = key;
    return frameLayer_;
}

const QImage& DesktopHUDView::picture(const QPaintDevice& device, double ratio) {
    const FrameKey key = frameKey(device, ratio);
    // A whole redraw when `rebuild` marked the picture stale or the device, size or frame differs
    // from the kept one's.
    const bool whole = isPictureStale_ || !(pictureKey_ == key);
    // Nothing changed since the last paint: the kept picture is returned as it is.
    if (!whole && stalePictureArea_.isEmpty()) return picture_;
    const QImage& layer = frameLayer(key);
    // The picture is painted as a whole paint would paint it, with the same clip, so what is drawn
    // again comes out pixel for pixel as before: the frame copied in, then every piece that
    // reaches the stale area (each lies wholly inside it), then the border when it is drawn over
    // the content (the stale area never reaches it then).
    if (whole) {
        // Copied, so the frame layer stays clean for later partial repaints.
        picture_ = layer.copy();
    } else {
        // Stale rectangles only are reset to the frame, wiping the old pieces there before they
        // are drawn again.
        for (const QRect& rect : stalePictureArea_) copyPixels(picture_, layer, rect);
    }
    const QTransform transform = layoutTransform();
    const QTransform toPixels = transform * QTransform::fromScale(ratio, ratio);
    const QRectF bounds(QPointF(0, 0), layoutSize_);
    {
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(transform);
        painter.save();
        painter.setClipPath(VexoGlassShape::roundedRect(bounds, style_.cornerRadius));
        for (const auto& piece : placement_.pieces) {
            // No clip to the stale area is set: a piece that reaches it is drawn whole, over frame
            // pixels just copied in.
            if (whole || stalePictureArea_.intersects(pixelsOf(piece, toPixels))) piece.paint(painter);
        }
        painter.restore();
        // Over content, the border is drawn only on a whole redraw, because a partial repaint
        // never reaches it in that case.
        if (whole && !isBorderClear_) paintBorder(painter, bounds, style_);
    }
    pictureKey_ = key;
    isPictureStale_ = false;
    // Nothing is stale until the next `rebuild` marks it.
    stalePictureArea_ = QRegion();
    return picture_;
}

void DesktopHUDView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const std::optional<double> ratio = keptPictureRatio(painter.deviceTransform());
    // Drawn directly on every paint: no layer or picture is kept for this painter.
    if (!ratio) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(layoutTransform());
        paintFrame(painter, QRectF(QPointF(0, 0), layoutSize_), style_, input_.hud.palette, drawsShadow_, [&] {
            for (const auto& piece : placement_.pieces) piece.paint(painter);
        });
        return;
    }
    // Copied rectangle by rectangle, each under a plain rectangular clip taken out to whole device
    // pixels (at a fractional ratio an area's edge falls within a device pixel, which Qt repaints
    // when its centre lies inside): the copy holds the picture's pixels one for one, and Qt's own
    // clip keeps it to the area it repaints.
    const QImage& shown = picture(*painter.device(), *ratio);
    for (const QRect& area : event->region()) {
        // Each repaint rectangle of the event is taken out to the whole device pixels it reaches
        // within the picture.
        const QRect pixels = reachedPixels(area, *ratio, shown.rect());
        if (pixels.isEmpty()) continue;
        // The clip, given in points, falls on whole device-pixel edges.
        painter.setClipRect(QRectF(QPointF(pixels.topLeft()) / *ratio, QSizeF(pixels.size()) / *ratio));
        // The image carries its device pixel ratio, so drawn at the origin it spans the widget;
        // the clip limits what is written.
        painter.drawImage(QPointF(0, 0), shown);
    }
}

std::optional<int> DesktopHUDView::tagAt(const QPointF& position) const {
    bool invertible = false;
    // A transform of zero scale has no inverse; no tag is under any position then.
    const QPointF point = layoutTransform().inverted(&invertible).map(position);
    if (!invertible) return std::nullopt;
    const auto& hits = placement_.hits;
    // Searched from the last hit to the first, so a later hit, drawn above an earlier one, wins
    // where they overlap.
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        if (hit->rect.contains(point)) return hit->tag;
    }
    return std::nullopt;
}

std::optional<TopProcessEntry> DesktopHUDView::processAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= processRows_.size()) return std::nullopt;
    return processRows_[static_cast<std::size_t>(row)];
}

void DesktopHUDView::openStudio() {
    // Does nothing when the view model has no handler set.
    if (viewModel_.onOpenStudioRequested) viewModel_.onOpenStudioRequested();
}

QMenu* DesktopHUDView::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The bus set on the view, or the shared one when none is.
    VexoSuiteCommandBus& bus = bus_ != nullptr ? *bus_ : VexoSuiteCommandBus::shared();
    // A `std::function` so the lambda can call itself for submenus; it is used only within this
    // call, so capturing by reference is enough.
    const std::function<void(QMenu*, const std::vector<HUDContextMenuPresenter::Entry>&)> fill =
        [&](QMenu* target, const std::vector<HUDContextMenuPresenter::Entry>& entries) {
            for (const auto& entry : entries) {
                switch (entry.kind) {
                    case HUDContextMenuPresenter::Entry::Kind::divider: target->addSeparator(); break;
                    case HUDContextMenuPresenter::Entry::Kind::submenu:
                        fill(target->addMenu(HUDPaint::qt(entry.title)), entry.children);
                        break;
                    case HUDContextMenuPresenter::Entry::Kind::item: {
                        const auto action = entry.action;
                        KesraStudioViewModel* viewModel = &viewModel_;
                        VexoSuiteCommandBus* commandBus = &bus;
                        // The action captures the action value and plain pointers, not references
                        // to this call's locals, since it runs after `makeContextMenu` returns.
                        target->addAction(HUDPaint::qt(entry.title), [action, viewModel, commandBus] {
                            HUDContextMenuPresenter::perform(action, *viewModel, *commandBus);
                        });
                        break;
                    }
                }
            }
        };
    // Entries are built from a fresh input, so the menu reflects the view model at the moment it
    // opens.
    fill(menu, HUDContextMenuPresenter::entries(DesktopHUDInput::from(viewModel_)));
    return menu;
}

// MARK: - Pointer

void DesktopHUDView::setMovableByBackground(bool movable) {
    movableByBackground_ = movable;
}

void DesktopHUDView::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to `QWidget`; the move gesture and the Studio control react to the left
    // button only.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const auto tag = tagAt(event->position());
    // A press on the Studio control is remembered and never starts a window move.
    if (tag == HUDLayoutContext::openStudioTag) {
        pressedTag_ = tag;
        return;
    }
    pressedTag_.reset();
    // The background: the window manager moves the window only once the press is held and
    // dragged, so a click (or the first click of a double click) leaves it where it is.
    if (movableByBackground_) moveGesture_.handle(*this, *event);
}

void DesktopHUDView::mouseMoveEvent(QMouseEvent* event) {
    // The gesture returns true when it took the event; otherwise `QWidget` handles it.
    if (!moveGesture_.handle(*this, *event)) QWidget::mouseMoveEvent(event);
}

void DesktopHUDView::mouseReleaseEvent(QMouseEvent* event) {
    if (moveGesture_.handle(*this, *event)) return;
    // The pressed tag is cleared on every release that the gesture does not take, so a press on
    // the control followed by a release elsewhere opens nothing.
    const auto pressed = std::exchange(pressedTag_, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed == HUDLayoutContext::openStudioTag &&
        tagAt(event->position()) == HUDLayoutContext::openStudioTag) {
        openStudio();
    }
}

void DesktopHUDView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A left double click anywhere on the HUD opens the Studio.
    if (event->button() == Qt::LeftButton) openStudio();
}

void DesktopHUDView::contextMenuEvent(QContextMenuEvent* event) {
    const auto tag = tagAt(event->pos());
    // Tags from `processRowTag` up mark process rows, offset by row index. With no handler, or no
    // such row, the HUD's menu opens instead.
    if (tag && *tag >= HUDLayoutContext::processRowTag && processMenuHandler_) {
        if (const auto process = processAt(*tag - HUDLayoutContext::processRowTag)) {
            processMenuHandler_(*process, event->globalPos());
            return;
        }
    }
    QMenu* menu = makeContextMenu(this);
    // The popup deletes itself when closed, so menus do not pile up under the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool DesktopHUDView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The tooltip text follows the input's language.
        if (tagAt(help->pos()) == HUDLayoutContext::openStudioTag) {
            QToolTip::showText(help->globalPos(),
                               HUDPaint::qt(vexoText("Open VexoKesra Studio", "VexoKesra Stüdyo'yu Aç", input_.language)), this);
        } else {
            QToolTip::hideText();
            // Any tooltip shown is hidden off the control, and the event is ignored but still
            // reported as handled.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace vexo
