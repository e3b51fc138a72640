/*
 * Draws a text on one line or wrapped. On one line it first shrinks the font toward
 * minimumScaleFactor_ and then elides the end. Wrapped over up to maximumLines_ lines (0 for any
 * number), it lays the text out with QTextLayout and elides the last line it shows. Text and font
 * changes go through textChanged, which clears the cached heights and displayed text and asks the
 * layout again only when the one-line size moved or the label wraps. sizeHint returns the stored
 * measurement, heightForWidth keeps two width and height pairs, and displayedText keeps the shrunk
 * font and cut text for one width, which paintEvent then draws.
 */
#include "VexoKesraApp/Views/KesraTextLabel.hpp"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace vexo {

namespace {

// The length is clamped to 0 through 1,000,000 before rounding up, so the int is always in that
// range. For example, 12.2 gives 13 and -3 gives 0.
int ceilPixels(double length) { return static_cast<int>(std::ceil(std::max(0.0, std::min(length, 1e6)))); }

/// The lines of `text` wrapped at `width` (at least one, even for an empty text).
void layOut(QTextLayout& layout, double width) {
    QTextOption option;
    // Breaks between words where it can, and inside a word wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Every line gets the same width, with zero or less laid out as 1 pixel; createLine gives
        // an invalid line once all the text is placed, which ends the loop.
        line.setLineWidth(std::max(1.0, width));
    }
    layout.endLayout();
}

}  // namespace

// font_ is declared after fontDescriptor_, so it is built from the already-initialised default
// descriptor.
KesraTextLabel::KesraTextLabel(QWidget* parent) : QWidget(parent), font_(fontDescriptor_.font()) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // sizeHint only returns sizeHint_, so it must be measured before the first layout asks.
    sizeHint_ = measuredSizeHint();
}

KesraTextLabel::KesraTextLabel(const QString& text, KesraFontDescriptor font, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), fontDescriptor_(font), font_(font.font()), color_(color) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sizeHint_ = measuredSizeHint();
}

void KesraTextLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    textChanged();
}

void KesraTextLabel::setFontDescriptor(KesraFontDescriptor font) {
    if (font == fontDescriptor_) return;
    fontDescriptor_ = font;
    font_ = font.font();
    textChanged();
}

void KesraTextLabel::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void KesraTextLabel::setMaximumLines(int lines) {
    // A negative count becomes 0, meaning no limit.
    lines = std::max(0, lines);
    if (lines == maximumLines_) return;
    maximumLines_ = lines;
    QSizePolicy policy = sizePolicy();
    // A wrapping text takes the height its width needs, which a fixed vertical policy would clip.
    policy.setVerticalPolicy(maximumLines_ == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    // heightForWidth is switched on exactly when the label can wrap.
    policy.setHeightForWidth(maximumLines_ != 1);
    setSizePolicy(policy);
    textChanged();
    // textChanged already asks again while wrapping. This call covers a return to one line, where
    // the one-line hint may be unchanged but the policy is not.
    updateGeometry();
}

void KesraTextLabel::setMinimumScaleFactor(double factor) {
    // Zero, negative and NaN all fail the test and become 1, which means no shrinking; anything
    // above 1 is capped at 1.
    if (!(factor > 0)) factor = 1;
    minimumScaleFactor_ = std::min(factor, 1.0);
    // The cached displayed text was cut in a font that depends on the factor, so it is marked
    // stale.
    displayedWidth_ = -1;
    update();
}

void KesraTextLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void KesraTextLabel::setTruncates(bool truncates) {
    truncates_ = truncates;
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(truncates ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    updateGeometry();
}

void KesraTextLabel::textChanged() {
    // Widths of -1 match no real width, so every height is measured again.
    heights_ = {};
    displayedWidth_ = -1;
    const QSize hint = measuredSizeHint();
    // Readings that keep their width (digits of one width) repaint without a new layout.
    if (hint != sizeHint_ || maximumLines_ != 1) {
        sizeHint_ = hint;
        updateGeometry();
    }
    update();
}

void KesraTextLabel::changeEvent(QEvent* event) {
    // paintEvent maps leading and trailing through the layout direction, so a direction change
    // needs a repaint.
    if (event->type() == QEvent::LayoutDirectionChange) update();
    QWidget::changeEvent(event);
}

QSize KesraTextLabel::measuredSizeHint() const {
    const QFontMetricsF metrics(font_);
    // The width is the one-line advance and the height one line, also for a wrapping label.
    return {ceilPixels(metrics.horizontalAdvance(text_)), ceilPixels(metrics.height())};
}

QSize KesraTextLabel::sizeHint() const { return sizeHint_; }

QSize KesraTextLabel::minimumSizeHint() const {
    const QSize ideal = sizeHint();
    if (!truncates_) return ideal;
    const QFontMetricsF metrics(font_);
    // On one line the label can shrink to an ellipsis with a pixel to spare. Wrapping, it can
    // shrink to about eight average characters: 7-pixel characters give 56. The min keeps a short
    // text at its own width.
    const int smallest = maximumLines_ == 1 ? ceilPixels(metrics.horizontalAdvance(QStringLiteral("…")) + 1)
                                            : ceilPixels(metrics.averageCharWidth() * 8);
    return {std::min(ideal.width(), smallest), ideal.height()};
}

bool KesraTextLabel::hasHeightForWidth() const { return maximumLines_ != 1; }

QStringList KesraTextLabel::wrappedLines(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font);
    layOut(layout, width);
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Trimmed so the spaces at a break are not kept at either end of a line.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    // Guarantees at least one entry, an empty string, if the layout made no line.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

int KesraTextLabel::lineCount(int width) const {
    QTextLayout layout(text_, font_);
    layOut(layout, width);
    const int lines = std::max(1, layout.lineCount());
    // The text's own line count is capped by maximumLines_ unless that is 0.
    return maximumLines_ == 0 ? lines : std::min(lines, maximumLines_);
}

int KesraTextLabel::heightForWidth(int width) const {
    if (maximumLines_ == 1) return sizeHint().height();
    // The width asked most recently is held in the first entry.
    if (heights_[0].width == width) return heights_[0].height;
    // A miss in both entries replaces the older one. The swap then puts the entry just used first,
    // so alternating between, say, 300 and 120 pixels is answered from the cache each time.
    if (heights_[1].width != width) {
        const QFontMetricsF metrics(font_);
        // For example, 3 lines with a line spacing of 17 and a line height of 16 give 34 + 16 =
        // 50.
        heights_[1] = {width, ceilPixels(metrics.lineSpacing() * (lineCount(width) - 1) + metrics.height())};
    }
    std::swap(heights_[0], heights_[1]);
    return heights_[0].height;
}

QFont KesraTextLabel::fittedFont(int width) const {
    // A factor of 1 never shrinks.
    if (minimumScaleFactor_ >= 1) return font_;
    const double natural = QFontMetricsF(font_).horizontalAdvance(text_);
    // A text that fits, or an empty text with no advance to divide by, keeps its font.
    if (natural <= width || natural <= 0) return font_;
    // For example, an advance of 200 into 150 pixels with a factor of 0.5 gives a scale of 0.75,
    // and pixel size 16 becomes 12. With a factor of 0.8 the scale stops at 0.8, 12.8 rounds down
    // to 12, and any rest is cut by the elision.
    const double scale = std::max(minimumScaleFactor_, width / natural);
    QFont font = font_;
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(font_.pixelSize() * scale))));
    return font;
}

QString KesraTextLabel::displayedText(int width) const {
    if (width != displayedWidth_) {
        // sizeHint_ holds the advance already rounded up, so this compares whole pixels without
        // measuring again.
        if (sizeHint_.width() <= width) {
            // The whole text fits in its own font: nothing to shrink or cut, nothing to measure.
            displayedFont_ = font_;
            displayed_ = text_;
        } else {
            displayedFont_ = fittedFont(width);
            // The cut is measured in the shrunk font, so a text the shrink made fit comes back
            // whole.
            displayed_ = QFontMetricsF(displayedFont_).elidedText(text_, Qt::ElideRight, width + 0.5);
        }
        displayedWidth_ = width;
    }
    return displayed_;
}

void KesraTextLabel::paintEvent(QPaintEvent*) {
    // An empty text draws nothing at all.
    if (text_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color_);
    // visualAlignment turns leading and trailing into left and right for the current direction.
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), alignment_);
    const QRectF bounds = rect();
    if (maximumLines_ == 1) {
        // displayedText also sets displayedFont_, so it must run before the font is set on the
        // painter.
        const QString shown = displayedText(width());
        painter.setFont(displayedFont_);
        painter.drawText(bounds, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
        return;
    }
    painter.setFont(font_);
    QTextLayout layout(text_, font_);
    // The text is laid out at the painted width, the same width heightForWidth measured when the
    // layout gave this width.
    layOut(layout, bounds.width());
    const QFontMetricsF metrics(font_);
    const int lines = std::max(1, layout.lineCount());
    const int shown = maximumLines_ == 0 ? lines : std::min(lines, maximumLines_);
    const double blockHeight = metrics.lineSpacing() * (shown - 1) + metrics.height();
    // A vertically centred block is centred; a bottom-aligned one sits at the bottom; otherwise it
    // starts at the top.
    double y = alignment & Qt::AlignVCenter ? (bounds.height() - blockHeight) / 2 : 0;
    if (alignment & Qt::AlignBottom) y = bounds.height() - blockHeight;
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        QString piece = text_.mid(line.textStart(), line.textLength());
        // On the last line shown while more text follows, the whole rest is simplified, turning
        // newlines into spaces, and cut to one line so the ellipsis marks the hidden part.
        if (i == shown - 1 && shown < lines) {
            piece = metrics.elidedText(text_.mid(line.textStart()).simplified(), Qt::ElideRight, bounds.width() + 0.5);
        }
        piece = piece.trimmed();
        const QRectF lineRect(0, y, bounds.width(), metrics.height());
        // Only the horizontal alignment is used, because each line's rect is already placed
        // vertically.
        painter.drawText(lineRect, static_cast<int>(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                         piece);
        y += metrics.lineSpacing();
    }
}

}  // namespace vexo
