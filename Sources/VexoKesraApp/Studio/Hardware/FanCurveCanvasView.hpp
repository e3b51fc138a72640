#pragma once

#include <vector>

#include <QColor>
#include <QWidget>

#include "VexoKesraCore/Models/FanCurvePoint.hpp"

namespace vexo {

/// The fan curve's drawing: the stored points sorted by temperature as a line with white dots
/// over 30…105 °C and 0…100 %, and the live target as a larger dot in the accent colour, on a
/// faint rounded rectangle 86 points high.
class FanCurveCanvasView : public QWidget {
public:
    struct Model {
        std::vector<FanCurvePoint> points;
        double liveCelsius{};
        double liveTarget{};
        QColor accent;
        bool operator==(const Model&) const = default;
    };

    explicit FanCurveCanvasView(QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

}  // namespace vexo
