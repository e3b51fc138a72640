#pragma once

#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

namespace vexo {

/// Several series on one scale from 0 to max(`maxValue`, 1), over a dashed grid (white 0.08,
/// 3 on 4 off); each series an area fading from 0.16 to clear under a 2-point line, later series
/// over earlier ones. A series of fewer than 2 samples draws nothing. A value that is not finite
/// is a gap in its line (a missing reading), never a drop to 0; a lone reading between gaps is a dot.
class KesraMultiSeriesChartView : public QWidget {
public:
    struct Series {
        QString id;
        QString name;  ///< for the caller's legend; not drawn
        std::vector<double> values;
        QColor color;

        bool operator==(const Series&) const = default;
    };

    KesraMultiSeriesChartView(std::vector<Series> seriesList, double maxValue, QWidget* parent = nullptr);

    void setSeries(std::vector<Series> seriesList, double maxValue);
    const std::vector<Series>& seriesList() const { return seriesList_; }

    /// max(`maxValue`, 1); a value that is not finite gives 1.
    static double scaleTop(double maxValue);
    static void paint(QPainter& painter, const QRectF& rect, const std::vector<Series>& seriesList, double maxValue);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Series> seriesList_;
    double maxValue_;
};

}  // namespace vexo
