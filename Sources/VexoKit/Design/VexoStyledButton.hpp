#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QTimer>

#include "VexoKit/Design/VexoButtonStyle.hpp"
#include "VexoKit/Design/VexoPressAnimation.hpp"

namespace vexo {

/// A push button drawn by a `VexoButtonStyle` (primary or glass). Its hit area is the style's
/// rounded rectangle; its pressed look follows the style's timing on an injectable clock.
class VexoStyledButton : public QAbstractButton {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    VexoStyledButton(const QString& label, std::unique_ptr<VexoButtonStyle> style, QWidget* parent = nullptr);

    VexoButtonStyle& buttonStyle() const { return *style_; }
    /// A font of the label's own, which wins over the style's.
    void setLabelFont(const QFont& font);
    QFont labelFont() const;
    /// Replaces the clock the press animation reads (tests use a virtual one).
    void setClock(Clock clock) { clock_ = std::move(clock); }
    /// The pressed look now: 0 released, 1 pressed, in between while it eases.
    double pressAmount() const;

    QSize sizeHint() const override;
    /// True inside the style's rounded rectangle.
    bool hitButton(const QPoint& position) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pressedChanged(bool down);

    std::unique_ptr<VexoButtonStyle> style_;
    std::optional<QFont> labelFont_;
    Clock clock_;
    VexoPressAnimation animation_;
    QTimer frameTimer_;
};

}  // namespace vexo
