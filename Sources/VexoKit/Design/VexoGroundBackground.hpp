#pragma once

#include <QPixmap>
#include <QWidget>

#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The backdrop drawn once into a pixmap and copied from then on, so repainting part of a window
/// costs a copy of that part rather than two gradient fills. Drawn again when the size, palette,
/// direction or device pixel ratio changes.
class VexoGroundPixmap {
public:
    /// Draws the backdrop of a widget of `size` at its origin.
    void paint(QPainter& painter, QSize size, VexoProductPalette palette, Qt::LayoutDirection direction,
               qreal devicePixelRatio);

private:
    QPixmap pixmap_;
    VexoProductPalette palette_{};
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
};

/// The full-window backdrop of a palette: the ground gradient from the top-leading to the
/// bottom-trailing corner under a soft white glow at the top-leading corner. Clicks pass through.
class VexoGroundBackground : public QWidget {
public:
    explicit VexoGroundBackground(VexoProductPalette palette, QWidget* parent = nullptr);

    VexoProductPalette palette() const { return palette_; }
    void setPalette(VexoProductPalette palette);

    /// Draws the backdrop into `rect` (the top-leading corner follows `direction`).
    static void paint(QPainter& painter, const QRectF& rect, VexoProductPalette palette,
                      Qt::LayoutDirection direction = Qt::LeftToRight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VexoProductPalette palette_;
    VexoGroundPixmap pixmap_;
};

}  // namespace vexo
