#pragma once

#include <optional>

#include <QWidget>

#include "VexoKit/Design/VexoBrandMarkStyle.hpp"

class QPainter;

namespace vexo {

/// The mark a header shows for the application or suite a window speaks for, in a square of
/// `size` points: an application's emblem in its own colours, or the suite's three-piece mark.
/// The running application is looked up again on every paint.
class VexoBrandMark : public QWidget {
    Q_OBJECT
public:
    VexoBrandMark(double size, VexoBrandMarkStyle style, QWidget* parent = nullptr);

    double markSize() const { return size_; }
    const VexoBrandMarkStyle& style() const { return style_; }
    QSize sizeHint() const override;

    /// Draws the mark centred in `rect`, with `current` as the running application.
    static void paint(QPainter& painter, const QRectF& rect, double size, const VexoBrandMarkStyle& style,
                      std::optional<VexoAppIdentity> current);
    /// The suite mark filling a `side` × `side` canvas at the painter's origin.
    static void paintSuiteMark(QPainter& painter, double side);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    VexoBrandMarkStyle style_;
};

}  // namespace vexo
