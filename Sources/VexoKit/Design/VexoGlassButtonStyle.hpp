#pragma once

#include "VexoKit/Design/VexoButtonStyle.hpp"

namespace vexo {

/// The translucent secondary button: 12.5-point medium label in `textPrimary`, padding 11 × 6, on
/// a rounded rectangle of radius 8 filled `surface3` with a `borderStrong` edge when active, else
/// `surface2` with `borderSubtle`; pressed, the whole button drops to opacity 0.78 at once.
class VexoGlassButtonStyle : public VexoButtonStyle {
public:
    static constexpr qreal kCornerRadius = 8;
    static constexpr double kPressedOpacity = 0.78;

    explicit VexoGlassButtonStyle(bool isActive) : isActive_(isActive) {}

    bool isActive() const { return isActive_; }
    void setActive(bool isActive) { isActive_ = isActive; }

    QFont font() const override;
    QMarginsF padding() const override { return {11, 6, 11, 6}; }
    qreal cornerRadius() const override { return kCornerRadius; }
    double pressDuration() const override { return 0; }
    void paint(QPainter& painter, const QRectF& bounds, const QString& label, const QFont& labelFont,
               double pressAmount) const override;

private:
    bool isActive_;
};

}  // namespace vexo
