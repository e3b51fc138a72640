#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QSize>

namespace vexo {

/// A square tray picture drawn at the size it is asked for: the exact slot of an XEmbed tray
/// when it paints the item, each offered side for a StatusNotifierItem host that fetches the
/// pixmaps. The sides drawn are kept, so that a repaint of an unchanged picture draws nothing.
class TraySquareIconEngine final : public QIconEngine {
public:
    /// `draw` makes the picture at a side in pixels; `sides` are offered to hosts that pick one.
    TraySquareIconEngine(std::function<QImage(int side)> draw, QList<QSize> sides);

    /// Draws the picture square in the middle of `rect`, at the painter's pixel density.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    /// The picture at `side` pixels, drawn once.
    QImage at(int side);

    std::shared_ptr<std::function<QImage(int)>> draw_;
    QList<QSize> sides_;
    std::map<int, QImage> drawn_;
};

}  // namespace vexo
