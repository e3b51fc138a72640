#pragma once

#include <QColor>
#include <QWidget>

namespace vexo {

/// The virtual-memory strip's bar: a white 0.09 capsule track under a capsule fill that fades
/// from the tint to the tint at 0.55, `fraction` of the width and at least `minimumFill` points.
class PopoverUsageBar : public QWidget {
public:
    static constexpr int height = 5;

    explicit PopoverUsageBar(QWidget* parent = nullptr);

    void set(double fraction, double minimumFill, const QColor& tint);
    /// The fill's width on a bar `width` points wide.
    static double fillWidth(double width, double fraction, double minimumFill);

    QSize sizeHint() const override { return {100, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
    double minimumFill_ = 0;
    QColor tint_;
};

}  // namespace vexo
