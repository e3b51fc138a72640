#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

namespace vexo {

/// The prominent, filled button of a form's main action, tinted with the palette's accent: a
/// rounded rectangle of the tint behind a callout-semibold title (dark on a light tint, white on
/// a dark one), the title padded 14 × 7. While `busy` a small spinning indicator stands 6 points
/// before the title. Disabled, it fades to half strength and takes no clicks.
class VexoProminentButton : public QAbstractButton {
public:
    static constexpr qreal kCornerRadius = 7;
    static constexpr qreal kHorizontalPadding = 14;
    static constexpr qreal kVerticalPadding = 7;
    static constexpr qreal kIndicatorSpacing = 6;
    static constexpr int kIndicatorSide = 12;

    VexoProminentButton(const QString& title, const QColor& tint, QWidget* parent = nullptr);

    QColor tint() const { return tint_; }
    void setTint(const QColor& tint);
    bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    /// The title's colour on a tint: black at 0.85 when the tint is light, else white.
    static QColor titleColor(const QColor& tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateSpinner();

    QColor tint_;
    bool busy_ = false;
    int spinnerStep_ = 0;
    QTimer spinner_;
};

}  // namespace vexo
