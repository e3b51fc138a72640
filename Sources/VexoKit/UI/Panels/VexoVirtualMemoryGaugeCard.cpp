/*
 * Draws a virtual memory card: a header of status badges with optional action buttons, two gauge
 * bars and four source tiles, all inside a glass card. refresh() turns the summary, language and
 * accent colour, together with whether the companion tool and app are found, into a model through
 * the presenter. apply() then pushes that model into child widgets made once in the constructor,
 * and rebuilds only the action buttons when their list changes. Each child compares its new
 * content and skips repaint or relayout when nothing changed. Sizes come from text measured in the
 * panel fonts, so height follows width from the header down to the card. Button presses send
 * commands to the companion app, and command outcomes go to the feedback handler.
 */
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoAdaptiveGridLayout.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/Panels/VexoSuiteCommandRoads.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

namespace {

using GaugeCardPresenter = VexoVirtualMemoryGaugeCardPresenter;

// Rounds up after ViewLength::finite, so a fractional measured width never clips text. For
// example, 41.2 becomes 42.
int ceilInt(qreal value) { return static_cast<int>(std::ceil(ViewLength::finite(value))); }

bool mirroredLayout(const QWidget* widget) { return widget->layoutDirection() == Qt::RightToLeft; }

/// One line of text on a capsule.
class CapsuleBadge : public QWidget {
public:
    // The padding is applied on both sides. The size hint is the text width plus twice the
    // horizontal padding, and the line height plus twice the vertical padding.
    CapsuleBadge(QFont font, qreal horizontalPadding, qreal verticalPadding, QWidget* parent)
        : QWidget(parent), font_(std::move(font)), horizontal_(horizontalPadding), vertical_(verticalPadding) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setContent(const QString& text, const QColor& fill, const QColor& foreground) {
        // Unchanged content returns early and triggers no repaint.
        if (text == text_ && fill == fill_ && foreground == foreground_) return;
        // Only the text can change the size hint. A colour change repaints, and the layout is
        // asked to recompute only when the text differs.
        const bool resized = text != text_;
        text_ = text;
        fill_ = fill;
        foreground_ = foreground;
        if (resized) updateGeometry();
        update();
    }
    const QString& text() const { return text_; }

    QSize sizeHint() const override {
        return {ceilInt(VexoPanelDrawing::textWidth(text_, font_) + 2 * horizontal_),
                ceilInt(VexoPanelDrawing::lineHeight(font_) + 2 * vertical_)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        // The radius is derived from the bounds, so the ends stay round at whatever height the
        // layout gives.
        VexoGlassShape::fill(painter, bounds, VexoGlassShape::capsuleRadius(bounds), fill_);
        VexoPanelDrawing::drawLine(painter, text_, font_, foreground_, bounds, Qt::AlignHCenter, Qt::ElideNone);
    }

private:
    QFont font_;
    qreal horizontal_;
    qreal vertical_;
    QString text_;
    QColor fill_;
    QColor foreground_;
};

/// The card's title: the virtual-disk symbol in the status colour and the bold title.
class TitleBadge : public QWidget {
public:
    explicit TitleBadge(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

    void setContent(const QString& text, const QColor& symbolColour) {
        if (text == text_ && symbolColour == colour_) return;
        const bool resized = text != text_;
        text_ = text;
        colour_ = symbolColour;
        if (resized) updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        // Width is the symbol square, the title spacing and the bold title. Height is the taller
        // of the symbol and the text line.
        const int symbol = VexoPanelDrawing::symbolSide(GaugeCardPresenter::subheadlinePoints);
        return {ceilInt(symbol + GaugeCardPresenter::titleSpacing + VexoPanelDrawing::textWidth(text_, font())),
                ceilInt(std::max<qreal>(symbol, VexoPanelDrawing::lineHeight(font())))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool rtl = mirroredLayout(this);
        const int symbol = VexoPanelDrawing::symbolSide(GaugeCardPresenter::subheadlinePoints);
        // The symbol square is vertically centred at the left edge, and mirrored() flips it to the
        // right edge for right-to-left layouts.
        VexoPanelDrawing::drawSymbol(painter, QStringLiteral("externaldrive.badge.timemachine"),
                                     VexoPanelDrawing::mirrored(QRectF(0, (height() - symbol) / 2.0, symbol, symbol),
                                                                width(), rtl),
                                     colour_);
        // The title starts after the symbol and spacing, takes the rest of the width and aligns to
        // the leading side.
        const qreal x = symbol + GaugeCardPresenter::titleSpacing;
        VexoPanelDrawing::drawLine(painter, text_, font(), VexoGlassTokens::textPrimary(),
                                   VexoPanelDrawing::mirrored(QRectF(x, 0, width() - x, height()), width(), rtl),
                                   rtl ? Qt::AlignRight : Qt::AlignLeft, Qt::ElideNone);
    }

private:
    static QFont font() { return VexoFonts::system(GaugeCardPresenter::subheadlinePoints, QFont::Bold); }
    QString text_;
    QColor colour_;
};

/// An action: symbol and title in the bold caption-2 style on the glass button look.
class ActionButton : public QAbstractButton {
public:
    // The glass style is chosen from the action's isActive flag. With no focus policy, a click
    // does not take keyboard focus from other widgets.
    ActionButton(const GaugeCardPresenter::Action& action, QWidget* parent)
        : QAbstractButton(parent), action_(action), style_(action.isActive) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
        setText(action.title);
        setAccessibleName(action.title);
    }

    const GaugeCardPresenter::Action& action() const { return action_; }

    QSize sizeHint() const override {
        const QMarginsF padding = style_.padding();
        const int symbol = VexoPanelDrawing::symbolSide(GaugeCardPresenter::caption2Points);
        return {ceilInt(padding.left() + symbol + kIconSpacing + VexoPanelDrawing::textWidth(action_.title, font()) +
                        padding.right()),
                ceilInt(padding.top() + std::max<qreal>(symbol, VexoPanelDrawing::lineHeight(font())) + padding.bottom())};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pressed opacity applies to everything painted after it: background, symbol and
        // title.
        if (isDown()) painter.setOpacity(VexoGlassButtonStyle::kPressedOpacity);
        const QRectF bounds = rect();
        // The style gets an empty label, so it draws no text. The symbol and title are placed here
        // instead.
        style_.paint(painter, bounds, QString(), font(), 0);
        const bool rtl = mirroredLayout(this);
        const QMarginsF padding = style_.padding();
        const int symbol = VexoPanelDrawing::symbolSide(GaugeCardPresenter::caption2Points);
        const qreal contentWidth = symbol + kIconSpacing + VexoPanelDrawing::textWidth(action_.title, font());
        // Symbol and title are centred as one group but never start inside the left padding. For
        // example, width 120, content 80 and left padding 10 give x = 20.
        const qreal x = std::max<qreal>(padding.left(), (bounds.width() - contentWidth) / 2);
        VexoPanelDrawing::drawSymbol(painter, action_.symbolName,
                                     VexoPanelDrawing::mirrored(QRectF(x, (bounds.height() - symbol) / 2, symbol, symbol),
                                                                bounds.width(), rtl),
                                     VexoGlassTokens::textPrimary());
        const qreal textX = x + symbol + kIconSpacing;
        VexoPanelDrawing::drawLine(
            painter, action_.title, font(), VexoGlassTokens::textPrimary(),
            VexoPanelDrawing::mirrored(QRectF(textX, 0, std::max<qreal>(0, bounds.width() - textX - padding.right()),
                                              bounds.height()),
                                       bounds.width(), rtl),
            rtl ? Qt::AlignRight : Qt::AlignLeft);
    }

private:
    static constexpr qreal kIconSpacing = 5;
    static QFont font() { return VexoFonts::system(GaugeCardPresenter::caption2Points, QFont::Bold); }
    GaugeCardPresenter::Action action_;
    VexoGlassButtonStyle style_;
};

/// The header: the badges and the action row on one line when they fit, else the actions below.
class HeaderRow : public QWidget {
public:
    // Height depends on width because the badges wrap in a flow layout and the actions may move
    // below them. This widget has no layout of its own; arrange() places both children by hand.
    explicit HeaderRow(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        badges = new QWidget(this);
        flow = new VexoFlowLayout(GaugeCardPresenter::badgeSpacing, GaugeCardPresenter::badgeLineSpacing, badges);
        actions = new QWidget(this);
        actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        actionRow->setSpacing(ViewLength::wholePixels(GaugeCardPresenter::actionSpacing));
    }

    bool showsActions() const { return !actions->isHidden(); }
    qreal badgesWidth() const { return flow->sizeHint().width(); }
    // The presenter decides from the available width, the badges' one-line width and the actions'
    // width. When the actions are hidden, it gets no width for them.
    bool fitsOnOneRow(int width) const {
        return GaugeCardPresenter::headerFitsOnOneRow(
            width, badgesWidth(), showsActions() ? std::optional<double>(actions->sizeHint().width()) : std::nullopt);
    }

    bool hasHeightForWidth() const override { return true; }
    // Measuring uses the same arrange() that places the children, with apply false, so the
    // reported height matches the placement.
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override {
        // The preferred width fits everything on one line: badges, two header spacings, the
        // minimum spacer and the actions when shown.
        const int width =
            ceilInt(badgesWidth() + 2 * GaugeCardPresenter::headerSpacing + GaugeCardPresenter::headerSpacerMinimum +
                    (showsActions() ? actions->sizeHint().width() : 0));
        return {width, heightForWidth(width)};
    }
    // A zero minimum lets the parent narrow the header below the badges' width. arrange() then
    // wraps the badges and moves the actions down.
    QSize minimumSizeHint() const override { return {0, 0}; }

    // Call after badges or actions change. updateGeometry makes the parent ask for a new height,
    // and arrange re-places the children at the current width without waiting for a resize.
    void relayout() {
        updateGeometry();
        arrange(width(), true);
    }

    QWidget* badges = nullptr;
    VexoFlowLayout* flow = nullptr;
    QWidget* actions = nullptr;
    QHBoxLayout* actionRow = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange(width(), true);
    }

private:
    // On one line, the badges sit at the leading edge and the actions at the trailing edge, both
    // centred in the taller of the two. For example, badges 30 high and actions 24 high put the
    // actions at y = 3. Otherwise the badges wrap across the full width and the actions go below
    // them, aligned to the leading side.
    int arrange(int width, bool apply) const {
        const QSize actionSize = showsActions() ? actions->sizeHint() : QSize();
        const bool rtl = mirroredLayout(this);
        const auto place = [&](QWidget* child, const QRectF& rect) {
            // Rects are built left to right and flipped within width for right-to-left.
            // toAlignedRect rounds them outward to whole pixels.
            if (apply) child->setGeometry(VexoPanelDrawing::mirrored(rect, width, rtl).toAlignedRect());
        };
        if (fitsOnOneRow(width)) {
            const int badgesWide = ceilInt(badgesWidth());
            // The flow height is taken at the badges' own width, so they stay on one line.
            const int badgesHigh = flow->heightForWidth(badgesWide);
            const int rowHeight = std::max(badgesHigh, actionSize.height());
            place(badges, QRectF(0, (rowHeight - badgesHigh) / 2.0, badgesWide, badgesHigh));
            if (showsActions()) {
                place(actions, QRectF(width - actionSize.width(), (rowHeight - actionSize.height()) / 2.0,
                                      actionSize.width(), actionSize.height()));
            }
            return rowHeight;
        }
        const int badgesHigh = flow->heightForWidth(width);
        place(badges, QRectF(0, 0, width, badgesHigh));
        if (!showsActions()) return badgesHigh;
        const qreal top = badgesHigh + GaugeCardPresenter::headerSpacing;
        place(actions, QRectF(0, top, actionSize.width(), actionSize.height()));
        // For example, badges 44 high, header spacing 8 and actions 24 high give 44 + 8 + 24 = 76.
        return ceilInt(top + actionSize.height());
    }
};

/// A gauge: the title and the value over a thin bar. A long title wraps onto further lines.
class GaugeBarView : public QWidget {
public:
    explicit GaugeBarView(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setBar(const GaugeCardPresenter::Bar& bar) {
        // An unchanged bar skips both relayout and repaint. Any other change asks for relayout,
        // because a new title or value can change the caption height.
        if (bar == bar_) return;
        bar_ = bar;
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    // The height is the caption, gaugeSpacing and the bar. The caption grows as a narrower width
    // makes the title wrap.
    int heightForWidth(int width) const override {
        return ceilInt(captionHeight(width) + GaugeCardPresenter::gaugeSpacing + GaugeCardPresenter::gaugeBarHeight);
    }
    QSize sizeHint() const override {
        // The preferred width is the gauge grid's minimum column width.
        const int width = ceilInt(GaugeCardPresenter::gaugeMinimumColumn);
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool rtl = mirroredLayout(this);
        const qreal w = width();
        const qreal caption = captionHeight(width());
        // The value keeps its full width, capped at the widget width. The title gets what is left
        // after kCaptionSpacing: width 200 and value 60 leave 132.
        const qreal valueWidth = std::min<qreal>(VexoPanelDrawing::textWidth(bar_.value, valueFont()), w);
        const qreal titleRoom = std::max<qreal>(0, w - valueWidth - kCaptionSpacing);
        // This repeats the computation in captionHeight. If the two differ, the drawn title would
        // not fit the height the layout reserved.
        const auto lines = VexoPanelDrawing::wrappedLines(bar_.title, titleFont(), titleRoom, kTitleLines);
        const qreal titleLine = VexoPanelDrawing::lineHeight(titleFont());
        // The title lines are centred in the caption, which can be taller because of the value
        // font.
        const qreal titleTop = (caption - lines.size() * titleLine) / 2;
        for (int i = 0; i < lines.size(); ++i) {
            VexoPanelDrawing::drawLine(painter, lines[i], titleFont(), VexoGlassTokens::textSecondary(),
                                       VexoPanelDrawing::mirrored(QRectF(0, titleTop + i * titleLine, titleRoom, titleLine), w, rtl),
                                       rtl ? Qt::AlignRight : Qt::AlignLeft);
        }
        VexoPanelDrawing::drawLine(painter, bar_.value, valueFont(), VexoGlassTokens::textPrimary(),
                                   VexoPanelDrawing::mirrored(QRectF(w - valueWidth, 0, valueWidth, caption), w, rtl),
                                   rtl ? Qt::AlignLeft : Qt::AlignRight);

        // The track spans the full width below the caption and is filled as a pill, with radius
        // half its height, in white at alpha 20 of 255.
        const QRectF track(0, caption + GaugeCardPresenter::gaugeSpacing, w, GaugeCardPresenter::gaugeBarHeight);
        VexoGlassShape::fill(painter, track, track.height() / 2, QColor(255, 255, 255, 20));
        const qreal fill = GaugeCardPresenter::fillWidth(bar_.fraction, w);
        // The presenter maps the fraction onto the width. Nothing more is drawn when the result is
        // zero or less.
        if (fill <= 0) return;
        const QRectF filled = VexoPanelDrawing::mirrored(QRectF(0, track.top(), fill, track.height()), w, rtl);
        // The gradient runs from full tint at the leading edge to 55% opacity at the fill's end,
        // following the mirrored direction.
        QLinearGradient gradient(rtl ? filled.topRight() : filled.topLeft(), rtl ? filled.topLeft() : filled.topRight());
        gradient.setColorAt(0, bar_.tint);
        gradient.setColorAt(1, VexoPanelDrawing::withOpacity(bar_.tint, 0.55));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawPath(VexoGlassShape::roundedRect(filled, filled.height() / 2));
    }

private:
    static constexpr qreal kCaptionSpacing = 8;
    static constexpr int kTitleLines = 3;
    static QFont titleFont() { return VexoFonts::system(GaugeCardPresenter::caption2Points, QFont::Bold); }
    static QFont valueFont() { return VexoFonts::monospaced(GaugeCardPresenter::gaugeValuePoints, QFont::DemiBold); }

    // At least one title line high, even for an empty title, and never shorter than the value
    // line.
    qreal captionHeight(int width) const {
        const qreal valueWidth = std::min<qreal>(VexoPanelDrawing::textWidth(bar_.value, valueFont()), width);
        const qreal titleRoom = std::max<qreal>(0, width - valueWidth - kCaptionSpacing);
        const auto lines = VexoPanelDrawing::wrappedLines(bar_.title, titleFont(), titleRoom, kTitleLines);
        return std::max<qreal>(std::max<qsizetype>(1, lines.size()) * VexoPanelDrawing::lineHeight(titleFont()),
                               VexoPanelDrawing::lineHeight(valueFont()));
    }

    GaugeCardPresenter::Bar bar_;
};

/// A source tile: label, value in the tile's tint (shrinking a little before it is cut) and an
/// optional detail, on a rounded glass rectangle as tall as its own lines.
class StatTileView : public QWidget {
public:
    // The width stretches with the grid, and the height is fixed by the tile's own lines.
    explicit StatTileView(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setTile(const GaugeCardPresenter::Tile& tile) {
        if (tile == tile_) return;
        // Only adding or removing the detail line changes the height. Other changes just repaint.
        const bool resized = tile.detail.isEmpty() != tile_.detail.isEmpty();
        tile_ = tile;
        if (resized) updateGeometry();
        update();
    }

    QSize sizeHint() const override { return {ceilInt(GaugeCardPresenter::tileMinimumColumn), ceilInt(ownHeight())}; }
    // A zero minimum width lets the grid narrow the tile. The value font then shrinks and the
    // detail is elided in the middle, keeping both ends.
    QSize minimumSizeHint() const override { return {0, ceilInt(ownHeight())}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool rtl = mirroredLayout(this);
        const qreal w = width();
        const qreal own = ownHeight();
        // The box is as tall as the tile's own lines and is vertically centred when the widget is
        // given more height.
        const QRectF box(0, (height() - own) / 2, w, own);
        VexoGlassShape::fill(painter, box, kCornerRadius, VexoGlassTokens::surface1());
        const Qt::Alignment leading = rtl ? Qt::AlignRight : Qt::AlignLeft;
        const qreal room = std::max<qreal>(0, w - 2 * kHorizontalPadding);
        qreal y = box.top() + kVerticalPadding;
        const auto line = [&](qreal height) {
            return VexoPanelDrawing::mirrored(QRectF(kHorizontalPadding, y, room, height), w, rtl);
        };

        const QFont label = labelFont();
        VexoPanelDrawing::drawLine(painter, tile_.label, label, VexoGlassTokens::textMuted(),
                                   line(VexoPanelDrawing::lineHeight(label)), leading);
        y += VexoPanelDrawing::lineHeight(label) + kLineSpacing;

        const QFont value = fittedValueFont(room);
        // The line height comes from the full-size font even when the drawn font is smaller, so
        // the tile's height does not depend on the value text.
        const qreal valueLine = VexoPanelDrawing::lineHeight(valueFont(1));
        VexoPanelDrawing::drawLine(painter, tile_.value, value, tile_.tint, line(valueLine), leading);
        y += valueLine;

        if (!tile_.detail.isEmpty()) {
            y += kLineSpacing;
            const QFont detail = detailFont();
            VexoPanelDrawing::drawLine(painter, tile_.detail, detail, VexoGlassTokens::textSecondary(),
                                       line(VexoPanelDrawing::lineHeight(detail)), leading, Qt::ElideMiddle);
        }
    }

private:
    static constexpr qreal kHorizontalPadding = 9;
    static constexpr qreal kVerticalPadding = 7;
    static constexpr qreal kLineSpacing = 2;
    static constexpr qreal kCornerRadius = 8;
    static QFont labelFont() { return VexoFonts::system(GaugeCardPresenter::tileLabelPoints); }
    static QFont valueFont(double scale) {
        return VexoFonts::monospaced(GaugeCardPresenter::tileValuePoints * scale, QFont::Bold);
    }
    static QFont detailFont() { return VexoFonts::monospaced(GaugeCardPresenter::tileDetailPoints); }

    /// The value's font at its size, or smaller down to 0.8 of it when the text does not fit.
    QFont fittedValueFont(qreal room) const {
        const QFont full = valueFont(1);
        const qreal width = VexoPanelDrawing::textWidth(tile_.value, full);
        if (width <= room || width <= 0) return full;
        const double scale = std::max(GaugeCardPresenter::tileMinimumScale, room / width);
        QFont smaller = full;
        smaller.setPixelSize(std::max(1, static_cast<int>(std::floor(full.pixelSize() * scale))));
        return smaller;
    }

    // This must follow the same steps as paintEvent: padding, label, spacing and the full-size
    // value line, plus spacing and the detail only when a detail exists.
    qreal ownHeight() const {
        qreal height = 2 * kVerticalPadding + VexoPanelDrawing::lineHeight(labelFont()) + kLineSpacing +
                       VexoPanelDrawing::lineHeight(valueFont(1));
        if (!tile_.detail.isEmpty()) height += kLineSpacing + VexoPanelDrawing::lineHeight(detailFont());
        return height;
    }

    GaugeCardPresenter::Tile tile_;
};

}  // namespace

// Holds the child widgets made once in the constructor, which apply() updates in place. The counts
// of bars and tiles are fixed, and apply() reads model_.bars and model_.tiles at the same indices.
struct VexoVirtualMemoryGaugeCard::Parts {
    VexoGlassCard* card = nullptr;
    HeaderRow* header = nullptr;
    TitleBadge* title = nullptr;
    CapsuleBadge* state = nullptr;
    CapsuleBadge* live = nullptr;
    CapsuleBadge* effective = nullptr;
    std::vector<ActionButton*> buttons;
    // The action list the current buttons were built from. apply() compares it with the model to
    // decide whether to rebuild.
    std::vector<GaugeCardPresenter::Action> shownActions;
    VexoAdaptiveGridLayout* gaugeGrid = nullptr;
    std::array<GaugeBarView*, 2> bars{};
    VexoAdaptiveGridLayout* tileGrid = nullptr;
    std::array<StatTileView*, 4> tiles{};
};

// The content is assembled under a plain widget handed to the glass card. The children start
// empty, and the refresh() at the end fills them.
VexoVirtualMemoryGaugeCard::VexoVirtualMemoryGaugeCard(const VexoVirtualMemorySummary& summary, VexoLanguage language,
                                                       const QColor& accentColor, VexoSuiteApp sourceApp,
                                                       VexoPanelFeedbackHandler onFeedback, VexoSuiteSiblings siblings,
                                                       QWidget* parent)
    : QWidget(parent),
      summary_(summary),
      language_(language),
      accentColor_(accentColor),
      sourceApp_(sourceApp),
      onFeedback_(std::move(onFeedback)),
      siblings_(std::move(siblings)),
      parts_(std::make_unique<Parts>()) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(ViewLength::wholePixels(GaugeCardPresenter::stackSpacing));

    auto& p = *parts_;
    p.header = new HeaderRow(content);
    p.title = new TitleBadge(p.header->badges);
    p.state =
        new CapsuleBadge(VexoFonts::monospaced(GaugeCardPresenter::badgePoints, QFont::Bold), 7, 2, p.header->badges);
    p.live =
        new CapsuleBadge(VexoFonts::system(GaugeCardPresenter::badgePoints, QFont::DemiBold), 6, 2, p.header->badges);
    p.effective = new CapsuleBadge(VexoFonts::monospaced(GaugeCardPresenter::badgePoints, QFont::DemiBold), 6, 2,
                                   p.header->badges);
    // The order added here is the order in which the flow lays out the badges.
    for (QWidget* badge : std::initializer_list<QWidget*>{p.title, p.state, p.live, p.effective}) p.header->flow->addWidget(badge);
    stack->addWidget(p.header);

    auto* gauges = new QWidget(content);
    p.gaugeGrid =
        new VexoAdaptiveGridLayout(GaugeCardPresenter::gaugeMinimumColumn, GaugeCardPresenter::gaugeColumnSpacing,
                                   GaugeCardPresenter::gaugeRowSpacing, gauges);
    // Both grids place their children by a minimum column width, so the column count follows the
    // available width.
    for (auto& bar : p.bars) {
        bar = new GaugeBarView(gauges);
        p.gaugeGrid->addWidget(bar);
    }
    stack->addWidget(gauges);

    auto* tiles = new QWidget(content);
    p.tileGrid = new VexoAdaptiveGridLayout(GaugeCardPresenter::tileMinimumColumn, GaugeCardPresenter::tileSpacing,
                                            GaugeCardPresenter::tileSpacing, tiles);
    for (auto& tile : p.tiles) {
        tile = new StatTileView(tiles);
        p.tileGrid->addWidget(tile);
    }
    stack->addWidget(tiles);

    p.card = new VexoGlassCard(GaugeCardPresenter::cardPadding, GaugeCardPresenter::cardCornerRadius, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(p.card);
    refresh();
}

VexoVirtualMemoryGaugeCard::~VexoVirtualMemoryGaugeCard() = default;

void VexoVirtualMemoryGaugeCard::setSummary(const VexoVirtualMemorySummary& summary) {
    // Each setter calls refresh(), which does nothing further when the resulting model is
    // unchanged.
    summary_ = summary;
    refresh();
}

void VexoVirtualMemoryGaugeCard::setLanguage(VexoLanguage language) {
    language_ = language;
    refresh();
}

void VexoVirtualMemoryGaugeCard::setAccentColor(const QColor& accentColor) {
    accentColor_ = accentColor;
    refresh();
}

void VexoVirtualMemoryGaugeCard::refresh() {
    // Set on every refresh because the language can change through setLanguage.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    const auto memra = VexoSuiteApp::vexoMemra;
    // The tool is looked for first, the bundle always: it decides the Disk Lab button.
    const bool toolFound = siblings_.isCLIAvailable(memra);
    const bool installed = siblings_.isInstalled(memra);
    auto model = GaugeCardPresenter::present(summary_, language_, accentColor_, toolFound, installed);
    // The first call must run apply() even if the default model_ equals the computed one,
    // otherwise the widgets would stay empty.
    if (applied_ && model == model_) return;
    model_ = std::move(model);
    applied_ = true;
    apply();
}

void VexoVirtualMemoryGaugeCard::apply() {
    auto& p = *parts_;
    const QColor status = model_.statusColour;
    p.title->setContent(model_.title, status);
    // The status colour drives the title symbol and the state badge, whose fill is the same colour
    // at 22% opacity.
    p.state->setContent(model_.stateBadge, VexoPanelDrawing::withOpacity(status, 0.22), status);
    p.live->setContent(model_.liveBadge, VexoPanelDrawing::withOpacity(VexoGlassTokens::success(), 0.18),
                       VexoGlassTokens::success());
    // A badge with empty text is hidden rather than drawn as an empty capsule.
    p.live->setVisible(!model_.liveBadge.isEmpty());
    p.effective->setContent(model_.effectiveBadge, VexoGlassTokens::surface2(), VexoGlassTokens::textSecondary());
    p.effective->setVisible(!model_.effectiveBadge.isEmpty());

    // Buttons are rebuilt only when the action list changes. Old buttons are hidden at once, and
    // deleteLater defers their deletion until control returns to the event loop, so a button can
    // be replaced even while its own click is being delivered.
    if (model_.actions != p.shownActions) {
        for (auto* button : p.buttons) {
            button->hide();
            button->deleteLater();
        }
        p.buttons.clear();
        for (const auto& action : model_.actions) {
            auto* button = new ActionButton(action, p.header->actions);
            // The lambda captures the action kind by value, so each button's command stays fixed
            // for its life.
            connect(button, &QAbstractButton::clicked, this, [this, kind = action.action] { run(kind); });
            p.header->actionRow->addWidget(button);
            p.buttons.push_back(button);
        }
        p.shownActions = model_.actions;
    }
    // HeaderRow treats hidden actions as absent, both when measuring and when placing.
    p.header->actions->setVisible(model_.showsActions);

    // Each bar and tile runs its own change check, so only changed ones relayout or repaint.
    for (std::size_t i = 0; i < p.bars.size(); ++i) p.bars[i]->setBar(model_.bars[i]);
    for (std::size_t i = 0; i < p.tiles.size(); ++i) p.tiles[i]->setTile(model_.tiles[i]);
    // Badge size hints may have changed, so the flow is invalidated first. The header then
    // re-places its children, and the card asks its parent for a new height.
    p.header->flow->invalidate();
    p.header->relayout();
    updateGeometry();
}

void VexoVirtualMemoryGaugeCard::run(GaugeCardPresenter::ActionKind action) {
    const auto memra = VexoSuiteApp::vexoMemra;
    if (action == GaugeCardPresenter::ActionKind::diskLab) {
        // The disk lab reports nothing, whatever happens.
        VexoSuiteCommandRoads::sendFile(siblings_, VexoSuiteCommandKind::memraOpenDiskLab, sourceApp_, memra, true);
        return;
    }
    // Any action other than diskLab and thaw maps to smart offload.
    const auto kind = action == GaugeCardPresenter::ActionKind::thaw ? VexoSuiteCommandKind::memraThawAll
                                                                     : VexoSuiteCommandKind::memraSmartOffload;
    VexoSuiteCommandRoads::execute(
        siblings_, kind, sourceApp_, memra,
        [kind, language = language_, onFeedback = onFeedback_](const VexoSuiteCommandResult& result) {
            if (onFeedback) onFeedback(GaugeCardPresenter::executeOutcome(result, kind, language));
        });
}

bool VexoVirtualMemoryGaugeCard::isHeaderOnOneRow() const {
    // While the header has no width yet, the card width minus the card padding on both sides is
    // used instead.
    const int inner = width() - 2 * ViewLength::wholePixels(GaugeCardPresenter::cardPadding);
    return parts_->header->fitsOnOneRow(parts_->header->width() > 0 ? parts_->header->width() : inner);
}

std::vector<QAbstractButton*> VexoVirtualMemoryGaugeCard::actionButtons() const {
    std::vector<QAbstractButton*> buttons;
    // Returns an empty list while the actions are hidden, even though the buttons still exist.
    if (!model_.showsActions) return buttons;
    for (auto* button : parts_->buttons) buttons.push_back(button);
    return buttons;
}

int VexoVirtualMemoryGaugeCard::gaugeColumns() const {
    // Column counts are computed from the grid's current geometry width.
    return parts_->gaugeGrid->columnCount(parts_->gaugeGrid->geometry().width());
}

int VexoVirtualMemoryGaugeCard::tileColumns() const {
    return parts_->tileGrid->columnCount(parts_->tileGrid->geometry().width());
}

// Delegates to the outer layout, which takes in the card and the height-for-width children inside
// it.
int VexoVirtualMemoryGaugeCard::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize VexoVirtualMemoryGaugeCard::sizeHint() const {
    // The width comes from the layout's preferred size, and the height is then computed at that
    // width.
    const int width = layout()->totalSizeHint().width();
    return {width, heightForWidth(width)};
}

}  // namespace vexo
