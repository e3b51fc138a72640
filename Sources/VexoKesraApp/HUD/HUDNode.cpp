/*
 * Lays out and paints a tree of HUD nodes. Width queries (ideal, minimum, flexibility, widthFor)
 * recurse through the children, and a height is then derived for a chosen width. place walks the
 * tree top-down and produces a flat list of paint pieces and hit rectangles. Rows divide their
 * width in rowWidths: fixed children are compressed first, and the remainder is shared among
 * flexible ones. Modifiers act on rvalues, so a node is built by chaining calls on a temporary.
 * Pieces hold raw pointers into the tree, and isSame lets a caller compare pieces of two layouts.
 */
#include "VexoKesraApp/HUD/HUDNode.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QFontMetricsF>
#include <QPainter>

namespace vexo {

namespace {

// Negative, NaN and infinite lengths all become 0, so sizes, spacing, padding and frames set
// through the makers and modifiers are never negative or non-finite.
double finiteLength(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

// Gives a part's position within the leftover room: for a room of 40, leading gives 0, center 20
// and trailing 40. A negative room, where the part is wider than its slot, shifts it back.
double offset(HUDNode::Align alignment, double room) {
    switch (alignment) {
        case HUDNode::Align::leading: return 0;
        case HUDNode::Align::center: return room / 2;
        case HUDNode::Align::trailing: return room;
    }
    return 0;
}

}  // namespace

// MARK: - Makers and modifiers

HUDNode HUDNode::text(const QString& text, const QFont& font, const QColor& color) {
    HUDNode node;
    node.kind_ = Kind::text;
    node.text_ = text;
    node.font_ = font;
    node.color_ = color;
    // The text's width, height and ellipsis width are measured here only once, so the layout
    // passes never build font metrics; only paintText measures again, to elide.
    const QFontMetricsF metrics(font);
    node.textWidth_ = metrics.horizontalAdvance(text);
    node.textHeight_ = metrics.height();
    node.ellipsisWidth_ = metrics.horizontalAdvance(QStringLiteral("…"));
    return node;
}

HUDNode HUDNode::box(QSizeF size, Draw draw) {
    HUDNode node;
    node.kind_ = Kind::box;
    node.boxSize_ = QSizeF(finiteLength(size.width()), finiteLength(size.height()));
    node.draw_ = std::move(draw);
    return node;
}

HUDNode HUDNode::flexibleBox(double minimumWidth, double height, Draw draw) {
    // The minimum width is stored as the box width, and flexibleBox_ makes contentWidthFor treat
    // it as a floor rather than the exact width.
    HUDNode node = box(QSizeF(minimumWidth, height), std::move(draw));
    node.flexibleBox_ = true;
    return node;
}

HUDNode HUDNode::row(double spacing, std::vector<HUDNode> children) {
    HUDNode node;
    node.kind_ = Kind::row;
    node.spacing_ = finiteLength(spacing);
    node.children_ = std::move(children);
    return node;
}

HUDNode HUDNode::column(double spacing, Align alignment, std::vector<HUDNode> children) {
    HUDNode node;
    node.kind_ = Kind::column;
    node.spacing_ = finiteLength(spacing);
    node.alignment_ = alignment;
    node.children_ = std::move(children);
    return node;
}

HUDNode HUDNode::spacer(double minimumLength) {
    HUDNode node;
    node.kind_ = Kind::spacer;
    node.minimumLength_ = finiteLength(minimumLength);
    return node;
}

HUDNode HUDNode::padding(double horizontal, double vertical) && {
    return std::move(*this).padding(horizontal, vertical, horizontal, vertical);
}

HUDNode HUDNode::padding(double left, double top, double right, double bottom) && {
    // Padding accumulates: padding(4, 2) followed by padding(1, 1) leaves 5 on the left and right
    // and 3 on the top and bottom.
    padding_ += QMarginsF(finiteLength(left), finiteLength(top), finiteLength(right), finiteLength(bottom));
    return std::move(*this);
}

HUDNode HUDNode::width(double width, Align alignment) && {
    // A fixed width overrides the ideal, minimum and offered widths, and isFlexible then reports
    // false even if fillWidth was also applied.
    frameWidth_ = finiteLength(width);
    frameAlignment_ = alignment;
    return std::move(*this);
}

HUDNode HUDNode::height(double height) && {
    frameHeight_ = finiteLength(height);
    return std::move(*this);
}

HUDNode HUDNode::fillWidth(Align alignment) && {
    fillsWidth_ = true;
    frameAlignment_ = alignment;
    return std::move(*this);
}

HUDNode HUDNode::background(Draw draw) && {
    background_ = std::move(draw);
    return std::move(*this);
}

HUDNode HUDNode::shrink(double minimumScaleFactor) && {
    // A non-finite factor means no shrinking; any other factor is limited to 0.1…1, so 0.05
    // becomes 0.1.
    minimumScaleFactor_ = std::clamp(std::isfinite(minimumScaleFactor) ? minimumScaleFactor : 1.0, 0.1, 1.0);
    return std::move(*this);
}

HUDNode HUDNode::elide(Qt::TextElideMode mode) && {
    elideMode_ = mode;
    return std::move(*this);
}

HUDNode HUDNode::tag(int tag) && {
    // Tag 0 counts as untagged: placeInto reports no hit for it.
    tag_ = tag;
    return std::move(*this);
}

// MARK: - Widths

double HUDNode::contentIdealWidth() const {
    // A row sums its children and the gaps between them: children of 20, 30 and 10 with spacing 4
    // give 60 + 8 = 68. The empty case is guarded because size() − 1 would wrap around.
    switch (kind_) {
        case Kind::text: return textWidth_;
        case Kind::box: return boxSize_.width();
        case Kind::spacer: return minimumLength_;
        case Kind::row: {
            double sum = 0;
            for (const auto& child : children_) sum += child.idealWidth();
            return sum + spacing_ * static_cast<double>(children_.empty() ? 0 : children_.size() - 1);
        }
        case Kind::column: {
            double widest = 0;
            for (const auto& child : children_) widest = std::max(widest, child.idealWidth());
            return widest;
        }
    }
    return 0;
}

double HUDNode::contentMinimumWidth() const {
    switch (kind_) {
        case Kind::text: {
            // A text can shorten down to its ellipsis.
            return std::min(textWidth_, ellipsisWidth_);
        }
        case Kind::box: return boxSize_.width();
        case Kind::spacer: return minimumLength_;
        case Kind::row: {
            double sum = 0;
            for (const auto& child : children_) sum += child.minimumWidth();
            return sum + spacing_ * static_cast<double>(children_.empty() ? 0 : children_.size() - 1);
        }
        case Kind::column: {
            double widest = 0;
            for (const auto& child : children_) widest = std::max(widest, child.minimumWidth());
            return widest;
        }
    }
    return 0;
}

bool HUDNode::isContentFlexible() const {
    // A text is never flexible, and a row or column is flexible as soon as any child is.
    switch (kind_) {
        case Kind::text: return false;
        case Kind::box: return flexibleBox_;
        case Kind::spacer: return true;
        case Kind::row:
        case Kind::column:
            return std::any_of(children_.begin(), children_.end(), [](const HUDNode& child) { return child.isFlexible(); });
    }
    return false;
}

bool HUDNode::isFlexible() const { return !frameWidth_ && (fillsWidth_ || isContentFlexible()); }

double HUDNode::idealWidth() const {
    if (frameWidth_) return *frameWidth_;
    return contentIdealWidth() + horizontalPadding();
}

double HUDNode::minimumWidth() const {
    if (frameWidth_) return *frameWidth_;
    return contentMinimumWidth() + horizontalPadding();
}

double HUDNode::contentWidthFor(std::optional<double> proposed) const {
    if (!proposed) return contentIdealWidth();
    // Offers below zero count as zero. A text never exceeds its natural width, and a fixed box
    // ignores the offer. A non-flexible row settles between its minimum and ideal widths: with a
    // minimum of 40 and an ideal of 100, an offer of 70 gives 70 and an offer of 20 gives 40.
    const double offered = std::max(0.0, *proposed);
    switch (kind_) {
        case Kind::text: return std::min(contentIdealWidth(), offered);
        case Kind::box: return flexibleBox_ ? std::max(offered, boxSize_.width()) : boxSize_.width();
        case Kind::spacer: return std::max(offered, minimumLength_);
        case Kind::row:
            if (isContentFlexible()) return std::max(offered, contentMinimumWidth());
            return std::max(contentMinimumWidth(), std::min(contentIdealWidth(), offered));
        case Kind::column: {
            double widest = 0;
            for (const auto& child : children_) widest = std::max(widest, child.widthFor(offered));
            return widest;
        }
    }
    return 0;
}

double HUDNode::widthFor(std::optional<double> proposed) const {
    if (frameWidth_) return *frameWidth_;
    // A filling frame takes the whole offer, but never less than its minimum; with no offer it
    // falls back to its ideal width.
    if (fillsWidth_) return proposed ? std::max(*proposed, minimumWidth()) : idealWidth();
    // Padding is taken out of the offer before the content is asked and added back afterwards:
    // with 8 on each side, an offer of 100 reaches the content as 84.
    const std::optional<double> inner = proposed ? std::optional<double>(*proposed - horizontalPadding()) : std::nullopt;
    return contentWidthFor(inner) + horizontalPadding();
}

std::vector<double> HUDNode::rowWidths(double width) const {
    // Fixed children first get their ideal width, and flexible ones are set aside at their minimum
    // width. If the total overruns the row, the compressible children give width back. Whatever
    // remains then goes to the flexible children.
    const std::size_t count = children_.size();
    std::vector<double> widths(count, 0);
    if (count == 0) return widths;
    // This can go negative when the spacing alone exceeds the width; the later steps treat a
    // negative remainder as zero.
    const double available = width - spacing_ * static_cast<double>(count - 1);

    double fixedSum = 0, flexibleMinimum = 0;
    std::vector<std::size_t> compressible;
    for (std::size_t index = 0; index < count; ++index) {
        const HUDNode& child = children_[index];
        if (child.isFlexible()) {
            flexibleMinimum += child.minimumWidth();
            continue;
        }
        widths[index] = child.idealWidth();
        fixedSum += widths[index];
        // Only children whose ideal width exceeds their minimum width can give width back.
        if (widths[index] > child.minimumWidth()) compressible.push_back(index);
    }

    // Out of room: the flexible children keep only their minimum, and the texts give up width.
    // Texts that may shrink shrink first; if that is not enough, the texts are shortened, the
    // ones with the least to give served first, so the longest text loses the most.
    const double deficit = fixedSum + flexibleMinimum - available;
    if (deficit > 0 && !compressible.empty()) {
        double budget = available - flexibleMinimum;
        std::vector<double> soft(count, 0);
        double shrinkCapacity = 0, compressibleIdeal = 0;
        for (const std::size_t index : compressible) {
            const HUDNode& child = children_[index];
            // The soft width is how far a child gives way before it is elided. A bare text, with
            // no padding and no fixed width, may scale down to its shrink factor but not below its
            // minimum: an ideal width of 100 with factor 0.8 gives a soft width of 80. Any other
            // compressible child has no room to shrink.
            soft[index] = child.kind_ == Kind::text && child.padding_.isNull() && !child.frameWidth_
                              ? std::max(child.minimumWidth(), widths[index] * child.minimumScaleFactor_)
                              : widths[index];
            shrinkCapacity += widths[index] - soft[index];
            compressibleIdeal += widths[index];
        }
        // This leaves the budget for the compressible children only, after the other fixed
        // children keep their ideal widths.
        budget -= fixedSum - compressibleIdeal;
        if (compressibleIdeal - shrinkCapacity <= budget) {
            // When shrinking is enough, each child gives up the same fraction of its room. Texts
            // of 100 and 60 with soft widths of 80 and 48 have 32 to give; with a budget of 150
            // the fraction is (160 − 150) / 32 = 0.3125, giving widths of 93.75 and 56.25.
            const double share = shrinkCapacity > 0 ? (compressibleIdeal - budget) / shrinkCapacity : 0;
            for (const std::size_t index : compressible) widths[index] -= (widths[index] - soft[index]) * share;
        } else {
            // Otherwise the children are served in order of the least give (soft width minus
            // minimum width). Each is offered an even share of what remains, clamped to its range,
            // so the last children absorb the shortfall. With a budget of 90, child A (10…20) gets
            // clamp(45) = 20, then child B (10…100) gets 70.
            std::stable_sort(compressible.begin(), compressible.end(), [&](std::size_t a, std::size_t b) {
                return soft[a] - children_[a].minimumWidth() < soft[b] - children_[b].minimumWidth();
            });
            // A negative budget counts as zero, and the clamp then holds each child at its minimum
            // width.
            double remaining = std::max(0.0, budget);
            for (std::size_t position = 0; position < compressible.size(); ++position) {
                const std::size_t index = compressible[position];
                const double share = remaining / static_cast<double>(compressible.size() - position);
                widths[index] = std::clamp(share, children_[index].minimumWidth(), soft[index]);
                remaining = std::max(0.0, remaining - widths[index]);
            }
        }
        // The total is recomputed from the compressed widths so that the flexible share below sees
        // the room actually left.
        fixedSum = 0;
        for (std::size_t index = 0; index < count; ++index) {
            if (!children_[index].isFlexible()) fixedSum += widths[index];
        }
    }

    // What is left is shared evenly among the flexible children, none below its minimum.
    std::vector<std::size_t> flexible;
    for (std::size_t index = 0; index < count; ++index) {
        if (children_[index].isFlexible()) flexible.push_back(index);
    }
    double remaining = std::max(0.0, available - fixedSum);
    // The remainder is split evenly. A child whose minimum exceeds the share is held at its
    // minimum and dropped, and the split is retried with the others. With 100 left for minimums of
    // 50, 0 and 0, a share of 33.3 is too small for the first child, so it takes 50 and the other
    // two get 25 each.
    while (!flexible.empty()) {
        const double share = remaining / static_cast<double>(flexible.size());
        const auto tight = std::find_if(flexible.begin(), flexible.end(),
                                        [&](std::size_t index) { return children_[index].minimumWidth() > share; });
        if (tight == flexible.end()) {
            // Asking widthFor rather than using the share keeps each child's own rules, such as a
            // flexible box's minimum width.
            for (const std::size_t index : flexible) widths[index] = children_[index].widthFor(share);
            break;
        }
        widths[*tight] = children_[*tight].minimumWidth();
        remaining = std::max(0.0, remaining - widths[*tight]);
        flexible.erase(tight);
    }
    return widths;
}

// MARK: - Heights

double HUDNode::contentHeightFor(double width) const {
    // A row is as tall as its tallest child at the widths rowWidths gives. A column stacks the
    // heights of its children at the widths they take, plus the spacing. A spacer adds no height.
    switch (kind_) {
        case Kind::text: return textHeight_;
        case Kind::box: return boxSize_.height();
        case Kind::spacer: return 0;
        case Kind::row: {
            const auto widths = rowWidths(width);
            double tallest = 0;
            for (std::size_t index = 0; index < children_.size(); ++index) {
                tallest = std::max(tallest, children_[index].heightFor(widths[index]));
            }
            return tallest;
        }
        case Kind::column: {
            double sum = 0;
            for (const auto& child : children_) sum += child.heightFor(child.widthFor(width));
            return sum + spacing_ * static_cast<double>(children_.empty() ? 0 : children_.size() - 1);
        }
    }
    return 0;
}

double HUDNode::heightFor(double width) const {
    if (frameHeight_) return *frameHeight_;
    // The height is measured at the width the content actually takes, not at the width offered, so
    // it matches what placeInto lays out.
    const double contentWidth = contentWidthFor(width - horizontalPadding());
    return contentHeightFor(contentWidth) + verticalPadding();
}

QSizeF HUDNode::size(std::optional<double> proposedWidth) const {
    // The width is settled first, because every height depends on it.
    const double width = widthFor(proposedWidth);
    return {width, heightFor(width)};
}

// MARK: - Placing and painting

HUDNode::Placement HUDNode::place(const QRectF& rect) const {
    Placement placement;
    placeInto(rect, placement);
    return placement;
}

void HUDNode::placeInto(const QRectF& rect, Placement& placement) const {
    // The background is recorded before the content's pieces so that it paints beneath them, and
    // it spans the whole frame rather than the padded content.
    if (background_) placement.pieces.push_back({this, true, rect});
    const double contentWidth = contentWidthFor(rect.width() - horizontalPadding());
    const double paddedWidth = contentWidth + horizontalPadding();
    const double paddedHeight = contentHeightFor(contentWidth) + verticalPadding();
    // The padded content is aligned horizontally by frameAlignment_ and always centred vertically:
    // in a frame 100 wide, content 60 wide at trailing sits 40 from the left.
    const double x = rect.x() + offset(frameAlignment_, rect.width() - paddedWidth);
    const double y = rect.y() + (rect.height() - paddedHeight) / 2;
    const QRectF content(x + padding_.left(), y + padding_.top(), contentWidth, paddedHeight - verticalPadding());
    placeContent(content, placement);
    // The hit covers the whole frame, not just the content.
    if (tag_ != 0) placement.hits.push_back({tag_, rect});
}

void HUDNode::placeContent(const QRectF& rect, Placement& placement) const {
    switch (kind_) {
        // A text always yields a piece, even when it is empty.
        case Kind::text: placement.pieces.push_back({this, false, rect}); return;
        case Kind::box:
            // A box without a drawing yields no piece but still takes its space.
            if (draw_) placement.pieces.push_back({this, false, rect});
            return;
        case Kind::spacer: return;
        case Kind::row: {
            // Each child is centred on the row's middle line at its height for the width rowWidths
            // gives it.
            const auto widths = rowWidths(rect.width());
            double x = rect.x();
            for (std::size_t index = 0; index < children_.size(); ++index) {
                const double height = children_[index].heightFor(widths[index]);
                children_[index].placeInto(QRectF(x, rect.center().y() - height / 2, widths[index], height), placement);
                x += widths[index] + spacing_;
            }
            return;
        }
        case Kind::column: {
            double y = rect.y();
            for (const auto& child : children_) {
                const double width = child.widthFor(rect.width());
                const double height = child.heightFor(width);
                // Each child takes the width it answers to the column's width, is aligned by
                // alignment_, and is stacked downwards.
                child.placeInto(QRectF(rect.x() + offset(alignment_, rect.width() - width), y, width, height), placement);
                y += height + spacing_;
            }
            return;
        }
    }
}

void HUDNode::Piece::paint(QPainter& painter) const {
    // Each piece draws from the painter's state as the layout left it, whatever the one before
    // changed: a piece may be drawn alone, for a part of the HUD.
    painter.save();
    // Pieces are made only for a set background or a set box drawing, so the background and box
    // branches here always have a picture to call.
    if (isBackground) {
        node->background_(painter, rect);
    } else if (node->kind_ == Kind::text) {
        node->paintText(painter, rect);
    } else {
        node->draw_(painter, rect);
    }
    painter.restore();
}

bool HUDNode::Piece::isSame(const Piece& other) const {
    // Kind, side and rectangle are checked before anything else. Texts compare every property that
    // changes what paintText draws, and boxes and backgrounds defer to HUDDrawing::isSame.
    if (isBackground != other.isBackground || rect != other.rect) return false;
    const HUDNode& a = *node;
    const HUDNode& b = *other.node;
    if (isBackground) return a.background_.isSame(b.background_);
    if (a.kind_ != b.kind_) return false;
    if (a.kind_ == Kind::text) {
        return a.text_ == b.text_ && a.font_ == b.font_ && a.color_ == b.color_ &&
               a.minimumScaleFactor_ == b.minimumScaleFactor_ && a.elideMode_ == b.elideMode_;
    }
    return a.draw_.isSame(b.draw_);
}

QRectF HUDNode::Piece::inkBounds() const {
    // Strokes and antialiasing reach a little beyond a shape's rectangle; glyphs may rise above
    // their line or hang past its ends (accents, glyphs of fallback fonts), by a fraction of an em.
    constexpr double shapeReach = 4;
    // A text 24 high reaches 6 beyond its rectangle; one 12 high keeps the shape reach of 4.
    const double reach = !isBackground && node->kind_ == Kind::text ? std::max(shapeReach, node->textHeight_ / 4) : shapeReach;
    return rect.adjusted(-reach, -reach, reach, reach);
}

void HUDNode::paintText(QPainter& painter, const QRectF& rect) const {
    const QFontMetricsF metrics(font_);
    const double natural = textWidth_;
    double factor = 1;
    // Shrinking starts only when the text overruns by more than 0.01 and shrinking is allowed, and
    // the factor never goes below the shrink limit. A natural width of 100 in a 90-wide rectangle
    // with a limit of 0.8 scales by 0.9 and fits. In a 70-wide rectangle it stops at 0.8.
    if (natural > rect.width() + 0.01 && minimumScaleFactor_ < 1 && natural > 0) {
        factor = std::max(minimumScaleFactor_, rect.width() / natural);
    }
    painter.save();
    painter.setFont(font_);
    painter.setPen(color_);
    // Shrinking draws the text at a smaller scale about the rectangle's left centre.
    painter.translate(rect.left(), rect.center().y());
    painter.scale(factor, factor);
    // This is the rectangle's width in unscaled units: 70 / 0.8 = 87.5 is still short of 100, so
    // the text is elided to 87.5.
    const double width = rect.width() / factor;
    const double height = textHeight_;
    const QString shown = natural > width + 0.01 ? metrics.elidedText(text_, elideMode_, width) : text_;
    // The drawing rectangle is never narrower than the natural width, so a text within the 0.01
    // tolerance is drawn whole.
    painter.drawText(QRectF(0, -height / 2, std::max(width, natural), height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, shown);
    painter.restore();
}

}  // namespace vexo
