/*
 * Draws a push button wholly through its VexoButtonStyle and eases its pressed look. The pressed
 * and released signals set the animation's target, a timer repaints while it runs, and paintEvent
 * hands the current press amount to the style. The clock is a replaceable function, read on each
 * press and each paint.
 */
#include "VexoKit/Design/VexoStyledButton.hpp"

#include <cmath>

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

// animation_ is built from style_->pressDuration(), which works because style_ is declared before
// animation_; style must not be null.
VexoStyledButton::VexoStyledButton(const QString& label, std::unique_ptr<VexoButtonStyle> style, QWidget* parent)
    : QAbstractButton(parent),
      style_(std::move(style)),
      clock_([] { return std::chrono::steady_clock::now(); }),
      animation_(std::chrono::duration<double>(style_->pressDuration())) {
    setText(label);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The timer fires about 60 times a second. It stops itself once the animation has settled,
    // after one last update that draws the final value.
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        if (!animation_.isRunning(clock_())) frameTimer_.stop();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { pressedChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressedChanged(false); });
}

void VexoStyledButton::setLabelFont(const QFont& font) {
    labelFont_ = font;
    updateGeometry();
    update();
}

QFont VexoStyledButton::labelFont() const { return labelFont_ ? *labelFont_ : style_->font(); }

double VexoStyledButton::pressAmount() const {
    // With a zero duration the look follows isDown() at once and the animation is never read.
    if (style_->pressDuration() <= 0) return isDown() ? 1.0 : 0.0;
    return animation_.value(clock_());
}

void VexoStyledButton::pressedChanged(bool down) {
    animation_.setTarget(down ? 1.0 : 0.0, clock_());
    if (style_->pressDuration() > 0) frameTimer_.start();
    update();
}

QSize VexoStyledButton::sizeHint() const {
    const QSizeF size = style_->sizeFor(text(), labelFont());
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void VexoStyledButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    style_->paint(painter, rect(), text(), labelFont(), pressAmount());
}

bool VexoStyledButton::hitButton(const QPoint& position) const {
    // Adds half a pixel so the test uses the centre of the pixel under the pointer.
    return VexoGlassShape::roundedRect(rect(), style_->cornerRadius()).contains(QPointF(position) + QPointF(0.5, 0.5));
}

}  // namespace vexo
