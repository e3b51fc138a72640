#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

/// One symbol picture kept by the widget that draws it, made again only when its name, size,
/// colour or pixel ratio changes, so a repaint does not render the symbol anew.
class KesraCachedSymbol {
public:
    const QPixmap& pixmap(const QString& name, int side, const QColor& color, qreal devicePixelRatio) {
        if (name != name_ || side != side_ || color != color_ || devicePixelRatio != ratio_ || pixmap_.isNull()) {
            name_ = name;
            side_ = side;
            color_ = color;
            ratio_ = devicePixelRatio;
            pixmap_ = VexoSymbolIcons::pixmap(name, side, color, devicePixelRatio);
        }
        return pixmap_;
    }

private:
    QString name_;
    int side_ = 0;
    QColor color_;
    qreal ratio_ = 0;
    QPixmap pixmap_;
};

}  // namespace vexo
