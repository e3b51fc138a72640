#pragma once

#include <QLineEdit>

namespace vexo {

/// A text field in the glass look: no bezel, 12.5-point text in `textPrimary`, the given padding,
/// on a `surface2` rounded rectangle of `cornerRadius` with a 1-point `borderSubtle` edge.
class VexoGlassInputField : public QLineEdit {
public:
    static constexpr qreal kFontPoints = 12.5;

    VexoGlassInputField(qreal cornerRadius, qreal horizontalPadding, qreal verticalPadding, QWidget* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
    qreal horizontalPadding_;
    qreal verticalPadding_;
};

}  // namespace vexo
