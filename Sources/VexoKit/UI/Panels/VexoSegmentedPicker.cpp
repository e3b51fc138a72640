/*
 * A segmented selector that keeps a list of titles and one selected index. Its width is split into
 * equal segments, mirrored in right-to-left. It paints a glass background, a lighter plate behind
 * the chosen segment, dividers between unselected neighbours, and elided titles. Mouse releases
 * and the left and right arrows go through choose, which bounds-checks, repaints and emits
 * selectionChanged. setSelectedIndex makes the same check without the signal. Whenever titles are
 * set, the index is clamped into their range.
 */
#include "VexoKit/UI/Panels/VexoSegmentedPicker.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

QFont segmentFont(bool selected) { return VexoFonts::system(11, selected ? QFont::DemiBold : QFont::Medium); }

}  // namespace

VexoSegmentedPicker::VexoSegmentedPicker(QStringList titles, int selectedIndex, QWidget* parent)
    : QWidget(parent), titles_(std::move(titles)), selected_(std::clamp(selectedIndex, 0, std::max(0, static_cast<int>(titles_.size()) - 1))) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VexoSegmentedPicker::setTitles(QStringList titles) {
    if (titles_ == titles) return;
    titles_ = std::move(titles);
    // A picker at index 4 that is given three titles keeps index 2.
    selected_ = std::clamp(selected_, 0, std::max(0, static_cast<int>(titles_.size()) - 1));
    updateGeometry();
    update();
}

void VexoSegmentedPicker::setSelectedIndex(int index) {
    // Out-of-range or unchanged indexes are ignored. Unlike choose, no signal is sent.
    if (index < 0 || index >= titles_.size() || index == selected_) return;
    selected_ = index;
    update();
}

QRectF VexoSegmentedPicker::segmentRect(int index) const {
    // At least 1 keeps the division safe when there are no titles.
    const int count = std::max(1, static_cast<int>(titles_.size()));
    const qreal width = static_cast<qreal>(this->width()) / count;
    // In right-to-left, index 0 takes the rightmost slot: with three segments in 300 px, it starts
    // at x 200.
    const int visual = layoutDirection() == Qt::RightToLeft ? count - 1 - index : index;
    return {visual * width, 0, width, static_cast<qreal>(height())};
}

QSize VexoSegmentedPicker::sizeHint() const {
    qreal widest = 0;
    // Titles are measured in the semibold selected font, so any title fits once chosen, and each
    // segment gets 20 px of padding. Two titles at most 40 wide give a width of 120.
    for (const QString& title : titles_) widest = std::max(widest, QFontMetricsF(segmentFont(true)).horizontalAdvance(title));
    return {static_cast<int>(std::ceil((widest + 20) * std::max(1, static_cast<int>(titles_.size())))), kHeight};
}

void VexoSegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    VexoGlassShape::fill(painter, bounds, kCornerRadius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, kCornerRadius, VexoGlassTokens::borderSubtle());
    QColor divider(Qt::white);
    divider.setAlphaF(0.12f);
    for (int i = 0; i < titles_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        if (i == selected_) {
            QColor plate(Qt::white);
            plate.setAlphaF(0.22f);
            const QRectF lifted = segment.adjusted(2, 2, -2, -2);
            // The plate is inset 2 px with a radius 2 smaller, so its corners follow the outer
            // ones.
            VexoGlassShape::fill(painter, lifted, kCornerRadius - 2, plate);
        } else if (i + 1 < titles_.size() && i + 1 != selected_) {
            const QRectF next = segmentRect(i + 1);
            const qreal x = layoutDirection() == Qt::RightToLeft ? next.right() : next.left();
            painter.fillRect(QRectF(x - 0.5, bounds.top() + 5, 1, bounds.height() - 10), divider);
        }
        painter.setFont(segmentFont(i == selected_));
        painter.setPen(i == selected_ ? VexoGlassTokens::textPrimary() : VexoGlassTokens::textSecondary());
        // Each title gets a 4 px inset on each side and is elided to what remains.
        const QRectF textRect = segment.adjusted(4, 0, -4, 0);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(painter.font()).elidedText(titles_[i], Qt::ElideRight, textRect.width()));
    }
    // The focus ring is drawn last, so it lies over the plate and the titles.
    if (hasFocus()) {
        QColor ring = VexoGlassTokens::accentCyan();
        ring.setAlphaF(0.5f);
        VexoGlassShape::strokeInside(painter, bounds, kCornerRadius, ring, 1.5);
    }
}

void VexoSegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < titles_.size(); ++i) {
        if (segmentRect(i).contains(event->position())) {
            choose(i);
            return;
        }
    }
}

void VexoSegmentedPicker::keyPressEvent(QKeyEvent* event) {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (event->key() == Qt::Key_Left) {
        // In right-to-left, higher indexes lie to the left, so the left arrow adds 1. choose drops
        // any step past either end.
        choose(selected_ + (rightToLeft ? 1 : -1));
    } else if (event->key() == Qt::Key_Right) {
        choose(selected_ + (rightToLeft ? -1 : 1));
    } else {
        // Other keys go to the base class, so keys such as Tab still move focus.
        QWidget::keyPressEvent(event);
    }
}

void VexoSegmentedPicker::choose(int index) {
    if (index < 0 || index >= titles_.size() || index == selected_) return;
    selected_ = index;
    update();
    emit selectionChanged(index);
}

}  // namespace vexo
