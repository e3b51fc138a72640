#pragma once

#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

namespace vexo {

/// A stacked bar: each segment of a share above 0.004 a rounded piece (radius 3) at least 3
/// points wide, 1.5 points apart, on a white 0.08 ground clipped to a capsule.
class SegmentedProgressBarView : public QWidget {
public:
    struct Segment {
        QString id;
        double fraction;
        QColor color;
    };
    struct Piece {
        std::size_t segment;  ///< index into the segment list
        double x;
        double width;
    };

    SegmentedProgressBarView(std::vector<Segment> segments, double height, QWidget* parent = nullptr);

    void setSegments(std::vector<Segment> segments, double height);

    /// The pieces drawn in a bar of `width`: segments of 0.004 or less (or not finite) are left out,
    /// gap included; widths come from the full width, gaps are not subtracted.
    static std::vector<Piece> pieces(const std::vector<Segment>& segments, double width);
    static void paint(QPainter& painter, const QRectF& rect, const std::vector<Segment>& segments, double height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Segment> segments_;
    double height_;
};

}  // namespace vexo
