/*
 * Lays out and paints one model row as a button. The static `geometry` pass turns a content and a
 * width into rectangles for the name, badges, vendor, check mark, summary lines and chips, plus
 * the row's height. `heightFor`, `heightForWidth` and `sizeHint` run that same pass, so a list
 * gets the same height whether the row is built or not. `paintEvent` draws the background first.
 * It then reruns the layout only when the widget's width differs from the cached one, and mirrors
 * each left-to-right rectangle for right-to-left layouts. `setContent` invalidates that cache.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAICapsule.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIWrappedText.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

constexpr qreal kHorizontalInset = 10;
constexpr qreal kVerticalInset = 8;
/// Between the head line, the summary and the chips.
constexpr qreal kStackSpacing = 5;
/// Between the parts of the head line.
constexpr qreal kHeadSpacing = 6;
/// The least room between the badges and the vendor, besides the head line's spacing.
constexpr qreal kVendorGap = 4;
// The check mark's square side; when the row is selected it also sets a floor for the head line's
// height.
constexpr qreal kCheckSide = 13;
constexpr qreal kChipSpacing = 5;
constexpr qreal kChipLineSpacing = 4;
constexpr qreal kChipHorizontalPadding = 6;
constexpr qreal kChipVerticalPadding = 2;
constexpr qreal kCornerRadius = 9;
// Passed to the wrapper as the line limit, so a long summary never takes more than two lines.
constexpr int kSummaryLines = 2;

QFont nameFont() { return VexoFonts::system(12, QFont::DemiBold); }
QFont vendorFont() { return VexoFonts::system(10.5, QFont::Medium); }
QFont summaryFont() { return VexoFonts::system(11); }
QFont chipFont() { return VexoFonts::system(10, QFont::Medium); }

// Badges and chips are both measured with the chip font and this padding, matching the padding the
// capsule painter in `paintEvent` is given.
QSize capsuleSize(const VexoAIModelRowView::Capsule& capsule, const QFont& font) {
    return VexoAICapsule::idealSize(capsule.text, font, kChipHorizontalPadding, kChipVerticalPadding);
}

}  // namespace

VexoAIModelRowView::VexoAIModelRowView(Content content, QWidget* parent)
    : QAbstractButton(parent), content_(std::move(content)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(content_.name);
}

void VexoAIModelRowView::setContent(Content content) {
    // Equal content returns early, leaving the cached geometry and the layout untouched; the
    // defaulted `==` compares every field, colours and capsules included.
    if (content_ == content) return;
    content_ = std::move(content);
    // -1 never equals a real width, so the next `paintEvent` rebuilds `painted_` from the new
    // content.
    paintedWidth_ = -1;
    setAccessibleName(content_.name);
    // The height depends on the content, so the layout must ask `heightForWidth` again.
    updateGeometry();
    update();
}

VexoAIModelRowView::Geometry VexoAIModelRowView::geometry(const Content& content, qreal width) {
    Geometry g;
    const qreal left = kHorizontalInset;
    // Clamped at 0, so a width under 20 gives an empty content column instead of a negative one.
    const qreal inner = std::max<qreal>(0, width - 2 * kHorizontalInset);
    const qreal right = left + inner;
    const qreal top = kVerticalInset;

    // The head line: name and badges from the leading edge, vendor and check mark at the other,
    // each centred on the line; the name gives way (cut short) when room runs out.
    const QFont name = nameFont();
    const QFont vendor = vendorFont();
    const QFont chip = chipFont();
    const qreal nameHeight = std::ceil(VexoPanelDrawing::lineHeight(name));
    const qreal vendorHeight = std::ceil(VexoPanelDrawing::lineHeight(vendor));
    const qreal vendorWidth = std::ceil(VexoPanelDrawing::textWidth(content.vendor, vendor));
    qreal head = std::max(nameHeight, vendorHeight);
    if (content.selected) head = std::max(head, kCheckSide);
    std::vector<QSize> badgeSizes;
    qreal badgesWidth = 0;
    for (const auto& badge : content.badges) {
        badgeSizes.push_back(capsuleSize(badge, chip));
        // Each badge brings the spacing before it, so `badgesWidth` already holds the gap between
        // the name and the first badge.
        badgesWidth += kHeadSpacing + badgeSizes.back().width();
        head = std::max<qreal>(head, badgeSizes.back().height());
    }
    // Centres a part of height h on the head line; for example, head 16 and h 12 put it at top +
    // 2.
    const auto centred = [&](qreal x, qreal w, qreal h) { return QRectF(x, top + (head - h) / 2, w, h); };
    // The trailing side fills from the right edge inward: the check mark (only when selected),
    // then the vendor.
    qreal trailing = right;
    if (content.selected) {
        trailing -= kCheckSide;
        g.check = centred(trailing, kCheckSide, kCheckSide);
        trailing -= kHeadSpacing;
    }
    trailing -= vendorWidth;
    g.vendor = centred(trailing, vendorWidth, vendorHeight);
    // The name's room is what is left after the badges plus a fixed 16 between it and the vendor.
    // For example, with width 300, no check, vendor 50 and no badges: trailing is 290 - 50 = 240,
    // so the room is 240 - 6 - 4 - 6 - 0 - 10 = 214.
    const qreal nameRoom = trailing - kHeadSpacing - kVendorGap - kHeadSpacing - badgesWidth - left;
    // The measured width plus one, clamped to the room (never below 0). A name wider than the room
    // gets the room's width and is elided when painted.
    const qreal nameWidth = std::clamp<qreal>(std::ceil(VexoPanelDrawing::textWidth(content.name, name)) + 1, 0,
                                              std::max<qreal>(nameRoom, 0));
    g.name = centred(left, nameWidth, nameHeight);
    // The badges follow the name's laid-out width, not its full text width, so they stay on the
    // head line when the name is cut short.
    qreal x = left + nameWidth;
    for (const QSize& size : badgeSizes) {
        x += kHeadSpacing;
        g.badges.push_back(centred(x, size.width(), size.height()));
        x += size.width();
    }
    qreal y = top + head;

    // An empty summary adds neither spacing nor a rectangle, and `summaryLines` stays empty, which
    // `paintEvent` checks.
    if (!content.summary.isEmpty()) {
        y += kStackSpacing;
        const QFont summary = summaryFont();
        g.summaryLines = VexoPanelDrawing::wrappedLines(content.summary, summary, inner, kSummaryLines);
        // At least one line's height is kept, even if the wrapper returns no lines.
        const auto lines = std::max<qsizetype>(1, g.summaryLines.size());
        const qreal height = std::ceil(VexoPanelDrawing::lineHeight(summary) * static_cast<qreal>(lines));
        g.summary = QRectF(left, y, inner, height);
        y += height;
    }

    // This spacing is added even with no chips, so the row then ends `kStackSpacing` plus
    // `kVerticalInset` below the last part.
    y += kStackSpacing;
    std::vector<QSizeF> chipSizes;
    for (const auto& c : content.chips) chipSizes.emplace_back(capsuleSize(c, chip));
    // The flow layout gets a zero-height box at y with the inner width and returns one top-left
    // corner per size, in the same order as `chipSizes`.
    const auto corners =
        VexoFlowLayout::placements(chipSizes, QRectF(left, y, inner, 0), kChipSpacing, kChipLineSpacing);
    qreal bottom = y;
    // `bottom` starts at y, so a row without chips ends at y.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        g.chips.emplace_back(corners[i], chipSizes[i]);
        bottom = std::max(bottom, g.chips.back().bottom());
    }
    // Rounded up, so the integer cast in `heightFor` loses nothing.
    g.height = std::ceil(bottom + kVerticalInset);
    return g;
}

int VexoAIModelRowView::heightFor(const Content& content, int width) {
    return static_cast<int>(geometry(content, width).height);
}

QSize VexoAIModelRowView::sizeHint() const {
    // A width of at least 200 gives a widget that has not been sized yet a usable hint.
    const int width = std::max(this->width(), 200);
    return {width, heightFor(content_, width)};
}

void VexoAIModelRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // A selected row is edged with its accent at 0.8 opacity; other rows get the subtle border.
    const QColor edge =
        content_.selected ? VexoPanelDrawing::withOpacity(content_.accent, 0.8) : VexoGlassTokens::borderSubtle();
    VexoGlassShape::fill(painter, bounds, kCornerRadius,
                         content_.selected ? VexoGlassTokens::surface3() : VexoGlassTokens::surface1());
    VexoGlassShape::strokeInside(painter, bounds, kCornerRadius, edge);
    // The pressed shade is drawn after the fill and the stroke, so it darkens both.
    if (isDown()) VexoGlassShape::fill(painter, bounds, kCornerRadius, QColor(0, 0, 0, 40));

    // The layout is rebuilt only when the width changes or `setContent` has reset `paintedWidth_`.
    if (paintedWidth_ != width()) {
        painted_ = geometry(content_, width());
        paintedWidth_ = width();
    }
    const Geometry& g = painted_;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal width = bounds.width();
    // The geometry stays left to right; each rectangle is mirrored across the row's width only
    // when it is drawn.
    const auto place = [&](const QRectF& r) { return VexoPanelDrawing::mirrored(r, width, rtl); };
    const Qt::Alignment leading = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const QFont chip = chipFont();
    // A capsule draws its text in the tint over the tint at 0.14 opacity, with no border.
    const auto capsule = [&](const Capsule& c, const QRectF& r) {
        VexoAICapsule::paint(painter, place(r), c.text, chip, c.tint, VexoPanelDrawing::withOpacity(c.tint, 0.14),
                             std::nullopt, kChipHorizontalPadding);
    };

    // The name on one line, cut short at the end when the head line runs out of room.
    const QFont name = nameFont();
    // The name is elided to its laid-out width plus half a pixel, so a name that was given its
    // full measured width plus one is not cut short.
    const QString shownName = QFontMetricsF(name).elidedText(content_.name, Qt::ElideRight, g.name.width() + 0.5);
    VexoAIWrappedText::drawLines(painter, {shownName}, name, VexoGlassTokens::textPrimary(), place(g.name), leading);
    // Badge rectangles are paired with `content_.badges` by index; the counts match because
    // `painted_` is always rebuilt after the content changes.
    for (std::size_t i = 0; i < g.badges.size(); ++i) capsule(content_.badges[i], g.badges[i]);
    VexoPanelDrawing::drawLine(painter, content_.vendor, vendorFont(), VexoGlassTokens::textMuted(), place(g.vendor),
                               leading);
    if (content_.selected) {
        // Drawn only when selected, the only case in which `g.check` was placed.
        VexoPanelDrawing::drawSymbol(painter, "checkmark.circle.fill", place(g.check), content_.accent);
    }
    if (!g.summaryLines.isEmpty()) {
        VexoAIWrappedText::drawLines(painter, g.summaryLines, summaryFont(), VexoGlassTokens::textSecondary(),
                                     place(g.summary), leading);
    }
    // Chip rectangles pair with `content_.chips` by index, under the same rule as the badges.
    for (std::size_t i = 0; i < g.chips.size(); ++i) capsule(content_.chips[i], g.chips[i]);
}

}  // namespace vexo
