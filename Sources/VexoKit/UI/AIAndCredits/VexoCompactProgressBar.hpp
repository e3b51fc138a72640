#pragma once

#include <QColor>
#include <QWidget>

namespace vexo {

/// A thin capsule bar, 5 points high and as wide as its container: a `surface2` track and a fill
/// in `tint` for the ratio clamped to 0…1, never narrower than 4 points when above 0.
class VexoCompactProgressBar : public QWidget {
public:
    static constexpr int kHeight = 5;
    static constexpr qreal kMinimumFill = 4;

    VexoCompactProgressBar(double ratio, const QColor& tint, QWidget* parent = nullptr);
    void setValue(double ratio, const QColor& tint);
    double ratio() const { return ratio_; }
    QColor tint() const { return tint_; }

    /// The fill's width on a track `width` wide (0 for a ratio of 0, below or NaN).
    static qreal fillWidth(double ratio, qreal width);

    QSize sizeHint() const override { return {40, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ratio_;
    QColor tint_;
};

}  // namespace vexo
