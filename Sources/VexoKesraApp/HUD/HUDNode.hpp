#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QString>

#include "VexoKesraApp/HUD/HUDDrawing.hpp"

class QPainter;

namespace vexo {

/// One element of a painted HUD layout, laid out the way every layout places its parts: texts and
/// fixed or flexible boxes inside rows (centred vertically) and columns, with spacers, padding,
/// fixed or filling frames and backgrounds, applied in that order. A row gives its fixed children
/// their natural width, shortens texts when it runs out of room, and shares what is left among
/// its flexible children (spacers, filling frames, flexible boxes); a column offers its width to
/// every child. Sizes are in points; the node is a plain value, rebuilt for every refresh.
class HUDNode {
public:
    enum class Align { leading, center, trailing };
    using Draw = HUDDrawing;
    /// A tagged node's rectangle after layout, for pointer hits.
    struct Hit {
        int tag;
        QRectF rect;
    };
    /// One thing a laid-out node draws: its background across its frame, or its text or box in its
    /// content's rectangle. It points into the node it was placed from.
    struct Piece {
        const HUDNode* node;
        bool isBackground;
        QRectF rect;

        void paint(QPainter& painter) const;
        /// Draws the same pixels as `other` (a box or background of unknown drawing never does).
        bool isSame(const Piece& other) const;
        /// Where it may draw: its rectangle with room for antialiasing, strokes and glyphs that
        /// reach beyond their line.
        QRectF inkBounds() const;
    };
    /// A node laid out in a frame: what it draws, in painting order, and its tagged rectangles
    /// (children's before their parent's).
    struct Placement {
        std::vector<Piece> pieces;
        std::vector<Hit> hits;
    };

    /// One line of text; it shortens with "…" (and first shrinks to `shrink` of its size when
    /// allowed) when offered less than its width.
    static HUDNode text(const QString& text, const QFont& font, const QColor& color);
    /// A box of a fixed size drawn by `draw`.
    static HUDNode box(QSizeF size, Draw draw);
    /// A box `height` high that takes the width offered (at least `minimumWidth`).
    static HUDNode flexibleBox(double minimumWidth, double height, Draw draw);
    static HUDNode row(double spacing, std::vector<HUDNode> children);
    static HUDNode column(double spacing, Align alignment, std::vector<HUDNode> children);
    static HUDNode spacer(double minimumLength = 0);

    HUDNode padding(double horizontal, double vertical) &&;
    HUDNode padding(double left, double top, double right, double bottom) &&;
    /// A frame of this width around the padded node, which sits in it by `alignment`.
    HUDNode width(double width, Align alignment = Align::center) &&;
    HUDNode height(double height) &&;
    /// A frame taking all the width offered, the padded node in it by `alignment`.
    HUDNode fillWidth(Align alignment = Align::leading) &&;
    /// Drawn under the node across its whole frame.
    HUDNode background(Draw draw) &&;
    /// A text may shrink to this share of its size before it is shortened.
    HUDNode shrink(double minimumScaleFactor) &&;
    /// Where a shortened text loses its characters.
    HUDNode elide(Qt::TextElideMode mode) &&;
    /// Reports the node's rectangle under `tag` when painted.
    HUDNode tag(int tag) &&;

    bool isFlexible() const;
    double idealWidth() const;
    double minimumWidth() const;
    /// The width taken when offered `proposed` (none: the natural width).
    double widthFor(std::optional<double> proposed) const;
    double heightFor(double width) const;
    /// The natural size, or the size for an offered width.
    QSizeF size(std::optional<double> proposedWidth = std::nullopt) const;

    /// Lays the node out in `rect` (its frame). The pieces point into this node, which must stay
    /// where it is while they are used.
    Placement place(const QRectF& rect) const;

private:
    enum class Kind { text, box, row, column, spacer };

    double horizontalPadding() const { return padding_.left() + padding_.right(); }
    double verticalPadding() const { return padding_.top() + padding_.bottom(); }
    double contentIdealWidth() const;
    double contentMinimumWidth() const;
    bool isContentFlexible() const;
    double contentWidthFor(std::optional<double> proposed) const;
    double contentHeightFor(double width) const;
    std::vector<double> rowWidths(double width) const;
    void placeInto(const QRectF& rect, Placement& placement) const;
    void placeContent(const QRectF& rect, Placement& placement) const;
    void paintText(QPainter& painter, const QRectF& rect) const;

    Kind kind_ = Kind::box;
    // Text.
    QString text_;
    QFont font_;
    QColor color_;
    /// Measured once, when the text is made.
    double textWidth_ = 0;
    double textHeight_ = 0;
    double ellipsisWidth_ = 0;
    double minimumScaleFactor_ = 1;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
    // Boxes.
    QSizeF boxSize_;
    bool flexibleBox_ = false;
    Draw draw_;
    // Stacks and spacers.
    double spacing_ = 0;
    Align alignment_ = Align::center;
    std::vector<HUDNode> children_;
    double minimumLength_ = 0;
    // Modifiers.
    QMarginsF padding_;
    std::optional<double> frameWidth_;
    std::optional<double> frameHeight_;
    bool fillsWidth_ = false;
    Align frameAlignment_ = Align::center;
    Draw background_;
    int tag_ = 0;
};

}  // namespace vexo
