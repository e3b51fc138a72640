#pragma once

#include <QWidget>

#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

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
};

}  // namespace vexo
