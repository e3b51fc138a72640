/*
 * Lays out and paints the live offload card. Each setter stores its input and calls refresh, which
 * asks the presenter for a fresh Model and, when it changed, updates the three child widgets
 * (activity indicator, Cancel button, close button) and requests relayout and repaint.
 * geometry(width) computes every part's rect in left-to-right coordinates from the model alone.
 * heightForWidth, placeChildren and paintEvent all call it, so the layout height, the child
 * placement and the drawing agree. Only the indicator and the two buttons are widgets; the
 * counter, texts, bar, detail and step capsules are painted directly.
 */
#include "VexoKit/UI/Panels/VexoOffloadProgressBanner.hpp"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>

#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

namespace {

using BannerPresenter = VexoOffloadProgressBannerPresenter;

// geometry measures text and paintEvent draws it with these same helpers, so measured widths match
// the drawn text; each size comes from the current metrics, full or compact.
QFont counterFont(const BannerPresenter::Metrics& m) {
    return VexoFonts::monospaced(m.counterPoints, QFont::Bold);
}
QFont phaseFont(const BannerPresenter::Metrics& m) {
    return VexoFonts::system(m.phasePoints, QFont::DemiBold);
}
QFont sizesFont(const BannerPresenter::Metrics& m) {
    return VexoFonts::monospaced(m.sizesPoints, QFont::DemiBold);
}
QFont percentFont(const BannerPresenter::Metrics& m) {
    return VexoFonts::monospaced(m.percentPoints, QFont::Bold);
}
QFont detailFont(const BannerPresenter::Metrics& m) {
    return VexoFonts::monospaced(m.detailPoints);
}
QFont cancelFont(const BannerPresenter::Metrics& m) {
    return VexoFonts::system(m.cancelPoints, QFont::DemiBold);
}
// Step capsules use the shared stepPoints size in both forms; only the weight varies, semibold for
// done and active steps.
QFont stepFont(bool semibold) {
    return VexoFonts::system(BannerPresenter::stepPoints, semibold ? QFont::DemiBold : QFont::Normal);
}

/// The indicator's side: the small control size, a little smaller in the compact card.
int indicatorSide(bool compact) { return compact ? 14 : 16; }

/// The close button: a bold "xmark" in the muted colour, no bezel.
class DismissButton : public QAbstractButton {
public:
    // Fixed size from sizeHint and no keyboard focus; the accessible name is the symbol's name.
    explicit DismissButton(QWidget* parent) : QAbstractButton(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("xmark"));
    }
    QSize sizeHint() const override {
        // A square of the symbol side at 9.5 points, which geometry reserves as the action slot
        // when the dismiss action is shown.
        const int side = VexoPanelDrawing::symbolSide(BannerPresenter::dismissSymbolPoints);
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The symbol fills the whole button rect, so its size follows the action rect that
        // geometry gives.
        VexoPanelDrawing::drawSymbol(painter, QStringLiteral("xmark"), rect(), VexoGlassTokens::textMuted());
    }
};

}  // namespace

VexoOffloadProgressBanner::VexoOffloadProgressBanner(const VexoMemraOffloadLiveProgress& progress,
                                                     VexoLanguage language, bool compact, std::function<void()> onCancel,
                                                     std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent),
      progress_(progress),
      language_(language),
      compact_(compact),
      onCancel_(std::move(onCancel)),
      onDismiss_(std::move(onDismiss)) {
    // Height-for-width lets a layout ask heightForWidth, since the step capsules wrap onto more
    // rows on a narrow card.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The indicator's side matches the glyph slot that geometry reserves: 14 in the compact card,
    // 16 in the full one.
    indicator_ = new VexoActivityIndicator(indicatorSide(compact_), this);
    cancel_ = new VexoStyledButton(QString(), std::make_unique<VexoGlassButtonStyle>(false), this);
    // The callback is tested before the call because invoking an empty std::function throws, and
    // setOnCancel may clear it at any time.
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });
    dismiss_ = new DismissButton(this);
    // dismiss_ is held as QWidget*, so it is cast back to its button base to reach the clicked
    // signal.
    connect(static_cast<QAbstractButton*>(dismiss_), &QAbstractButton::clicked, this, [this] {
        if (onDismiss_) onDismiss_();
    });
    // Runs last, once every child exists, since refresh sets text, visibility and geometry on all
    // of them.
    refresh();
}

void VexoOffloadProgressBanner::setProgress(const VexoMemraOffloadLiveProgress& progress) {
    progress_ = progress;
    refresh();
}

void VexoOffloadProgressBanner::setLanguage(VexoLanguage language) {
    language_ = language;
    refresh();
}

// Refreshing matters here: whether a callback exists decides whether the Cancel or close button is
// part of the model at all.
void VexoOffloadProgressBanner::setOnCancel(std::function<void()> onCancel) {
    onCancel_ = std::move(onCancel);
    refresh();
}

void VexoOffloadProgressBanner::setOnDismiss(std::function<void()> onDismiss) {
    onDismiss_ = std::move(onDismiss);
    refresh();
}

void VexoOffloadProgressBanner::refresh() {
    // The direction is set before the early return below, so it follows every language change even
    // when the model is unchanged.
    setLayoutDirection(rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto model = BannerPresenter::present(progress_, language_, compact_, static_cast<bool>(onCancel_),
                                          static_cast<bool>(onDismiss_));
    // Work is skipped only when both the model and the button's label already match, so a label
    // changed from outside through cancelButton() is set back.
    if (model == model_ && cancel_->text() == model.cancelTitle) return;
    model_ = std::move(model);
    // Text and font are set before resize(sizeHint()) and before placeChildren, because geometry
    // reads the Cancel button's sizeHint to reserve the action slot.
    cancel_->setText(model_.cancelTitle);
    cancel_->setLabelFont(cancelFont(model_.metrics));
    cancel_->resize(cancel_->sizeHint());
    // Visibility follows the model: the indicator only while running, and at most one of Cancel
    // and close, since present never picks both.
    indicator_->setVisible(model_.glyph == BannerPresenter::Glyph::activityIndicator);
    cancel_->setVisible(model_.action == BannerPresenter::Action::cancel);
    dismiss_->setVisible(model_.action == BannerPresenter::Action::dismiss);
    setToolTip(model_.phaseTitle);
    // updateGeometry tells the layout the height for a width may have changed; placeChildren then
    // applies the new rects at the current width.
    updateGeometry();
    placeChildren();
    update();
}

// Nothing is cached: every call measures from the model, so each caller gets rects for exactly the
// width it passes.
VexoOffloadProgressBanner::Geometry VexoOffloadProgressBanner::geometry(qreal width) const {
    const auto& m = model_.metrics;
    Geometry g;
    // The inner width is clamped at zero, so a card narrower than its two paddings yields empty
    // rects instead of negative widths; full metrics at width 600 give inner 572, running from x
    // 14 to 586.
    const qreal inner = std::max<qreal>(0, ViewLength::finite(width) - 2 * m.horizontalPadding);
    const qreal left = m.horizontalPadding;
    const qreal right = left + inner;

    // The header row: the leading items, the phase title taking what is left, the trailing items.
    const QFont counter = counterFont(m);
    // The glyph slot is the indicator's side while running; otherwise it is the check seal's
    // symbol side at glyphPoints.
    const qreal glyphSide = model_.glyph == BannerPresenter::Glyph::activityIndicator
                                ? indicatorSide(compact_)
                                : VexoPanelDrawing::symbolSide(m.glyphPoints);
    const QSizeF counterSize(
        VexoPanelDrawing::textWidth(model_.counter, counter) + 2 * BannerPresenter::counterHorizontalPadding,
        VexoPanelDrawing::lineHeight(counter) + 2 * BannerPresenter::counterVerticalPadding);
    const qreal phaseIdeal = VexoPanelDrawing::textWidth(model_.phaseTitle, phaseFont(m));
    // Empty sizes take no width, and they also drop out of the item count and the row height
    // below.
    const qreal sizesWidth = model_.sizes.isEmpty() ? 0 : VexoPanelDrawing::textWidth(model_.sizes, sizesFont(m));
    const qreal percentWidth = VexoPanelDrawing::textWidth(model_.percentage, percentFont(m));
    QSizeF actionSize;
    if (model_.action == BannerPresenter::Action::cancel) actionSize = cancel_->sizeHint();
    if (model_.action == BannerPresenter::Action::dismiss) actionSize = dismiss_->sizeHint();

    // The row is as tall as its tallest item, and every item is then centred vertically within it.
    qreal rowHeight = std::max({glyphSide, counterSize.height(), VexoPanelDrawing::lineHeight(phaseFont(m)),
                                VexoPanelDrawing::lineHeight(percentFont(m)), actionSize.height()});
    if (!model_.sizes.isEmpty()) rowHeight = std::max(rowHeight, VexoPanelDrawing::lineHeight(sizesFont(m)));
    // Glyph, counter, title, space, percentage, and the sizes and button when shown.
    const int items = 5 + (model_.sizes.isEmpty() ? 0 : 1) + (model_.action == BannerPresenter::Action::none ? 0 : 1);
    const qreal fixed = glyphSide + counterSize.width() + sizesWidth + percentWidth + actionSize.width();
    // The title gets what remains after the fixed items, the gaps and the minimum flexible space;
    // for example, inner 572, fixed 300 and 7 items leave 572 - 300 - 6*8 - 4 = 220.
    const qreal phaseRoom =
        inner - fixed - (items - 1) * BannerPresenter::headerSpacing - BannerPresenter::flexibleSpaceMinimum;
    // A title narrower than its room keeps its own width and the rest becomes the flexible space;
    // a wider one is cut to the room, and a negative room gives 0.
    const qreal phaseWidth = std::clamp(phaseIdeal, qreal(0), std::max<qreal>(0, phaseRoom));

    const qreal top = m.verticalPadding;
    const auto centred = [&](qreal x, qreal w, qreal h) { return QRectF(x, top + (rowHeight - h) / 2, w, h); };
    qreal x = left;
    g.glyph = centred(x, glyphSide, glyphSide);
    x += glyphSide + BannerPresenter::headerSpacing;
    g.counter = centred(x, counterSize.width(), counterSize.height());
    x += counterSize.width() + BannerPresenter::headerSpacing;
    // Leading items run from the left edge; the trailing ones are then placed from the right edge
    // inward: action, percentage, then sizes.
    g.phase = centred(x, phaseWidth, rowHeight);
    qreal end = right;
    if (model_.action != BannerPresenter::Action::none) {
        // The action slot exists only when a button is shown; otherwise the percentage sits at the
        // right edge.
        g.action = centred(end - actionSize.width(), actionSize.width(), actionSize.height());
        end -= actionSize.width() + BannerPresenter::headerSpacing;
    }
    g.percentage = centred(end - percentWidth, percentWidth, rowHeight);
    end -= percentWidth + BannerPresenter::headerSpacing;
    if (!model_.sizes.isEmpty()) g.sizes = centred(end - sizesWidth, sizesWidth, rowHeight);

    // The bar sits one stack spacing below the header and spans the full inner width.
    qreal y = top + rowHeight + m.stackSpacing;
    g.bar = QRectF(left, y, inner, m.barHeight);
    y += m.barHeight;

    // An empty detail adds neither its spacing nor any height.
    if (!model_.detail.isEmpty()) {
        const QFont detail = detailFont(m);
        // The detail wraps into at most metrics.detailLines lines (1 full, 2 compact), and its
        // rect is as tall as the lines actually produced.
        g.detailLines = VexoPanelDrawing::wrappedLines(model_.detail, detail, inner, m.detailLines);
        y += m.stackSpacing;
        g.detail = QRectF(left, y, inner, g.detailLines.size() * VexoPanelDrawing::lineHeight(detail));
        y += g.detail.height();
    }

    // Steps appear only in the full card; otherwise g.steps stays empty and paintEvent draws no
    // capsules.
    if (model_.showsSteps) {
        y += m.stackSpacing;
        g.stepColumns = BannerPresenter::stepColumns(inner);
        // Columns share the inner width left after the gaps; for example, inner 572 with 4 columns
        // gives (572 - 18) / 4 = 138.5 per capsule.
        const qreal columnWidth = (inner - (g.stepColumns - 1) * BannerPresenter::stepGridSpacing) / g.stepColumns;
        // Every capsule shares one height: the larger of the symbol and a semibold line, plus
        // vertical padding.
        const qreal stepHeight = 2 * BannerPresenter::stepVerticalPadding +
                                 std::max<qreal>(VexoPanelDrawing::symbolSide(BannerPresenter::stepPoints),
                                                 VexoPanelDrawing::lineHeight(stepFont(true)));
        // Four cells, one per model step, are filled row by row; with 3 columns, step 4 wraps to
        // row 1, column 0.
        for (int i = 0; i < 4; ++i) {
            const int row = i / g.stepColumns;
            const int column = i % g.stepColumns;
            g.steps.emplace_back(left + column * (columnWidth + BannerPresenter::stepGridSpacing),
                                 y + row * (stepHeight + BannerPresenter::stepGridSpacing), columnWidth, stepHeight);
        }
        // Rows are rounded up: 4 columns give 1 row, 3 or 2 columns give 2, and 1 column gives 4.
        const int rows = (4 + g.stepColumns - 1) / g.stepColumns;
        y += rows * stepHeight + (rows - 1) * BannerPresenter::stepGridSpacing;
    }
    // This is the total height, which heightForWidth rounds up.
    g.height = y + m.verticalPadding;
    return g;
}

QSize VexoOffloadProgressBanner::sizeHint() const {
    const auto& m = model_.metrics;
    // Wide enough for the header on one line and, in the full card, the four steps side by side.
    qreal width =
        2 * m.horizontalPadding + 4 * BannerPresenter::stepMinimumWidth + 3 * BannerPresenter::stepGridSpacing;
    // The full card asks for 2*14 + 4*135 + 3*6 = 586 points; the compact card, which has no
    // steps, asks for a fixed 320 instead.
    if (compact_) width = 320;
    // The height is the one geometry yields at that width, so the hint matches the wrapping.
    return {static_cast<int>(std::ceil(width)), heightForWidth(static_cast<int>(std::ceil(width)))};
}

QSize VexoOffloadProgressBanner::minimumSizeHint() const {
    // The narrowest card holds one step column plus the paddings: 28 + 135 = 163 in the full card,
    // 20 + 135 = 155 in the compact one.
    const int width =
        static_cast<int>(std::ceil(2 * model_.metrics.horizontalPadding + BannerPresenter::stepMinimumWidth));
    return {width, heightForWidth(width)};
}

int VexoOffloadProgressBanner::heightForWidth(int width) const {
    // Builds the full geometry only for its height, rounded up so no fractional row is cut off.
    return static_cast<int>(std::ceil(geometry(width).height));
}

void VexoOffloadProgressBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Children are placed again at the new width, since the action slot follows the right edge.
    placeChildren();
}

void VexoOffloadProgressBanner::placeChildren() {
    const Geometry g = geometry(width());
    const bool rtl = rightToLeft();
    // Rects come left to right; they are passed through mirrored with the card width and
    // direction, then rounded to whole pixels.
    const auto place = [&](QWidget* child, const QRectF& rect) {
        child->setGeometry(VexoPanelDrawing::mirrored(rect, width(), rtl).toAlignedRect());
    };
    // The indicator is placed whatever the glyph, because refresh handles its visibility. Each
    // button is placed only when it owns the action slot.
    place(indicator_, g.glyph);
    if (model_.action == BannerPresenter::Action::cancel) place(cancel_, g.action);
    if (model_.action == BannerPresenter::Action::dismiss) place(dismiss_, g.action);
}

void VexoOffloadProgressBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& m = model_.metrics;
    const QColor accent = model_.accent;
    const QRectF bounds = rect();
    // The card background is the accent at 12% opacity, with a stroke at 40% drawn inside the
    // bounds.
    VexoGlassShape::fill(painter, bounds, m.cornerRadius, VexoPanelDrawing::withOpacity(accent, 0.12));
    VexoGlassShape::strokeInside(painter, bounds, m.cornerRadius, VexoPanelDrawing::withOpacity(accent, 0.4));

    // Geometry is recomputed for the painted width, matching what placeChildren used for the child
    // widgets.
    const Geometry g = geometry(bounds.width());
    const bool rtl = rightToLeft();
    const qreal w = bounds.width();
    const auto at = [&](const QRectF& rect) { return VexoPanelDrawing::mirrored(rect, w, rtl); };
    // Text aligns to the leading side, which is the right side in right-to-left languages.
    const Qt::Alignment leading = rtl ? Qt::AlignRight : Qt::AlignLeft;

    // Only the finished glyph is painted here; while running, the indicator widget fills the slot.
    if (model_.glyph == BannerPresenter::Glyph::checkSeal) {
        VexoPanelDrawing::drawSymbol(painter, QStringLiteral("checkmark.seal.fill"), at(g.glyph), VexoGlassTokens::success());
    }
    const QRectF counter = at(g.counter);
    VexoGlassShape::fill(painter, counter, VexoGlassShape::capsuleRadius(counter), VexoPanelDrawing::withOpacity(accent, 0.24));
    // Counter, sizes and percentage pass Qt::ElideNone; the phase title below uses drawLine's
    // default elide argument.
    VexoPanelDrawing::drawLine(painter, model_.counter, counterFont(m), accent, counter, Qt::AlignHCenter, Qt::ElideNone);
    VexoPanelDrawing::drawLine(painter, model_.phaseTitle, phaseFont(m), VexoGlassTokens::textPrimary(), at(g.phase), leading);
    if (!model_.sizes.isEmpty()) {
        VexoPanelDrawing::drawLine(painter, model_.sizes, sizesFont(m), VexoGlassTokens::textSecondary(), at(g.sizes),
                                   leading, Qt::ElideNone);
    }
    VexoPanelDrawing::drawLine(painter, model_.percentage, percentFont(m), accent, at(g.percentage), leading, Qt::ElideNone);

    // The bar: a faint track and the fill from the leading edge, brightening toward its end.
    const QRectF track = g.bar;
    // The track is a capsule with radius half its height, drawn in white at alpha 26 of 255.
    VexoGlassShape::fill(painter, at(track), track.height() / 2, QColor(255, 255, 255, 26));
    // fillWidth gives the fill width; for example, fraction 0.01 on a 572-point track gives 6
    // rather than 5.72.
    const qreal fill = BannerPresenter::fillWidth(model_.fraction, track.width());
    if (fill > 0) {
        // The fill rect is built from the left and then mirrored, so in right-to-left languages it
        // grows from the right edge.
        const QRectF filled = at(QRectF(track.left(), track.top(), fill, track.height()));
        // The gradient runs from the fill's leading edge at 75% opacity to full accent at its end,
        // and starts at the right in right-to-left languages.
        QLinearGradient gradient(rtl ? filled.topRight() : filled.topLeft(), rtl ? filled.topLeft() : filled.topRight());
        gradient.setColorAt(0, VexoPanelDrawing::withOpacity(accent, 0.75));
        gradient.setColorAt(1, accent);
        // Painter state is saved because the pen and brush change only for the fill.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawPath(VexoGlassShape::roundedRect(filled, filled.height() / 2));
        painter.restore();
    }

    // Each wrapped detail line is drawn in its own line-tall rect, stacked inside the detail area.
    if (!g.detailLines.isEmpty()) {
        const QFont font = detailFont(m);
        const qreal line = VexoPanelDrawing::lineHeight(font);
        for (int i = 0; i < g.detailLines.size(); ++i) {
            const QRectF lineRect(g.detail.left(), g.detail.top() + i * line, g.detail.width(), line);
            VexoPanelDrawing::drawLine(painter, g.detailLines[i], font, VexoGlassTokens::textSecondary(), at(lineRect),
                                       leading);
        }
    }

    // g.steps is empty in the compact card and has four entries otherwise, so i always stays
    // within model_.steps.
    for (std::size_t i = 0; i < g.steps.size(); ++i) {
        const auto& step = model_.steps[i];
        const QRectF cell = at(g.steps[i]);
        VexoGlassShape::fill(painter, cell, VexoGlassShape::capsuleRadius(cell),
                             VexoPanelDrawing::withOpacity(step.tint, step.fillOpacity));
        const QFont font = stepFont(step.semibold);
        const int symbol = VexoPanelDrawing::symbolSide(BannerPresenter::stepPoints);
        // The title width is the smaller of its measured width and what the cell leaves after
        // padding, symbol and spacing, and is never negative.
        const qreal room = cell.width() - 2 * BannerPresenter::stepHorizontalPadding;
        const qreal titleWidth = std::min(VexoPanelDrawing::textWidth(step.title, font),
                                          std::max<qreal>(0, room - symbol - BannerPresenter::stepSpacing));
        const qreal contentWidth = symbol + BannerPresenter::stepSpacing + titleWidth;
        // Symbol and title are centred together as one block in the cell.
        const qreal start = cell.left() + (cell.width() - contentWidth) / 2;
        // In right-to-left languages the symbol goes at the block's right end and the title at its
        // left.
        const QRectF symbolRect(rtl ? start + contentWidth - symbol : start, cell.center().y() - symbol / 2.0, symbol, symbol);
        const QRectF titleRect(rtl ? start : start + symbol + BannerPresenter::stepSpacing, cell.top(), titleWidth + 1,
                               cell.height());
        VexoPanelDrawing::drawSymbol(painter, step.symbolName, symbolRect, step.tint);
        VexoPanelDrawing::drawLine(painter, step.title, font, step.tint, titleRect, leading);
    }
}

}  // namespace vexo
