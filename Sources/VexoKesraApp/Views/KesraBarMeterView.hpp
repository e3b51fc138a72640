#pragma once

#include <QColor>
#include <QWidget>

namespace vexo {

/// A capsule meter `height` high across the offered width: a white 0.1 track and a fill in
/// `color` that is never narrower than the bar is high.
class KesraBarMeterView : public QWidget {
public:
    struct Model {
        double progress;
        QColor color;
        double height;
    };

    explicit KesraBarMeterView(Model model, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);

    /// `progress` within 0…1 (not a number → 0).
    static double clampedProgress(double progress);
    /// max(`height`, p × `width`).
    static double fillWidth(double progress, double width, double height);
    static void paint(QPainter& painter, const QRectF& rect, const Model& model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

}  // namespace vexo
