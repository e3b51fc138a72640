#pragma once

#include "VexoKit/Design/VexoButtonStyle.hpp"

namespace vexo {

/// The light, prominent button: 13-point semibold label in black at 0.9, padding 14 × 7, on a
/// rounded rectangle of radius 9 in white at 0.96; pressed it dims to 0.82 and shrinks to 0.98,
/// easing out over 0.12 seconds.
class VexoPrimaryButtonStyle : public VexoButtonStyle {
public:
    static constexpr qreal kCornerRadius = 9;
    static constexpr double kFillOpacity = 0.96;
    static constexpr double kPressedFillOpacity = 0.82;
    static constexpr double kPressedScale = 0.98;

    QFont font() const override;
    QMarginsF padding() const override { return {14, 7, 14, 7}; }
    qreal cornerRadius() const override { return kCornerRadius; }
    double pressDuration() const override { return 0.12; }
    void paint(QPainter& painter, const QRectF& bounds, const QString& label, const QFont& labelFont,
               double pressAmount) const override;
};

}  // namespace vexo
