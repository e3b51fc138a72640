#pragma once

#include <vector>

#include <QColor>
#include <QWidget>

namespace vexo {

/// A single-series trend: the area under the samples in a vertical gradient from `color` at
/// `fillOpacity` to `color` at 0.02, under the line stroked in `color`. Takes the size it is given.
class KesraSparklineView : public QWidget {
public:
    struct Model {
        std::vector<double> values;
        QColor color;
        double minValue;
        double maxValue;
        double lineWidth;
        double fillOpacity;
        bool operator==(const Model&) const = default;
    };

    explicit KesraSparklineView(Model model, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);

    static void paint(QPainter& painter, const QRectF& rect, const Model& model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

}  // namespace vexo
