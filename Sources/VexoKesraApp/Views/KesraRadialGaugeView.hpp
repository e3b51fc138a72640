#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vexo {

/// A ring gauge of `diameter` × `diameter`: a white 0.11 track, an arc in `color` from twelve
/// o'clock clockwise over at least 2 % of the ring, and the reading with an optional caption in
/// the middle. The ring is drawn wholly inside the frame (its line centred half a line width in
/// from the frame's circle), so no part of it is clipped at the widget's edge.
class KesraRadialGaugeView : public QWidget {
public:
    struct Model {
        double progress;
        QColor color;
        QString valueText;
        QString labelText;  ///< empty: no caption
        double diameter;
        double lineWidth;
        bool operator==(const Model&) const = default;
    };

    explicit KesraRadialGaugeView(Model model, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    void setModel(Model model);

    /// The arc's share of the ring: `progress` within 0.02…1 (not a number → 0.02).
    static double arcFraction(double progress);
    /// The reading's font size before shrinking: `diameter` × 0.24.
    static double valueFontPoints(double diameter);
    /// The caption's font size: max(`diameter` × 0.15, 8).
    static double labelFontPoints(double diameter);
    /// The reading's size after shrinking to fit `width`, never below 0.7 of `points`.
    static double fittedValuePoints(const QString& text, double points, double width);

    static void paint(QPainter& painter, const QRectF& rect, const Model& model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

}  // namespace vexo
