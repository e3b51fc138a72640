#pragma once

#include <QColor>
#include <QWidget>

#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

/// One application's rendered emblem in a square frame of `size` points: the renderer's image at
/// scale 2, scaled to fit and centred; a template image is tinted with the foreground colour,
/// any other shown in its own colours.
class VexoAppEmblem : public QWidget {
    Q_OBJECT
public:
    struct Model {
        VexoAppIdentity app = VexoAppIdentity::vexoKesra;
        double size = 28;
        bool asTemplate = false;
    };

    explicit VexoAppEmblem(Model model, QWidget* parent = nullptr);

    const Model& model() const { return model_; }
    QSize sizeHint() const override;

    /// Draws the emblem into the `size` × `size` square centred in `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const Model& model, const QColor& foreground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Model model_;
};

}  // namespace vexo
