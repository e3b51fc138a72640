#pragma once

#include <functional>

#include <QColor>
#include <QTimer>
#include <QWidget>

#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// The "fanblades.fill" symbol turning with the fan: the angle comes from the wall clock (so fans
/// of one speed turn in step and resume in phase), redrawn at most 12 times a second and not at
/// all while the fan stands (100 rpm or less).
class AnimatedFanIconView : public QWidget {
public:
    using WallClock = std::function<Date()>;
    static constexpr int kFrameIntervalMilliseconds = 84;  ///< just over 1/12 s

    AnimatedFanIconView(double rpm, double size, QColor color, QWidget* parent = nullptr);

    void setRpm(double rpm);
    double rpm() const { return rpm_; }
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }
    void setWallClock(WallClock clock);
    /// True while the redraw timer runs.
    bool isAnimating() const { return timer_.isActive(); }

    /// True above 100 rpm (never for a value that is not a number).
    static bool isTurning(double rpm);
    /// `rpm` / 2200 within 0.35…3.5.
    static double turnsPerSecond(double rpm);
    /// Degrees clockwise at `date`: (seconds since 2001-01-01 UTC × turns × 360) mod 360; 0 when
    /// the fan stands.
    static double angle(double rpm, Date date);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    double rpm_;
    double size_;
    QColor color_;
    WallClock clock_;
    QTimer timer_;
};

}  // namespace vexo
