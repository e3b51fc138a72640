/*
 * Wraps a drawing function as a Qt icon engine whose pictures are always square. Every request,
 * whether painted or asked for as a pixmap, is cut to the smaller side of the size asked for. It
 * is then served from a per-side cache that `at` fills by calling the function once per side.
 * Clones share the drawing function through the shared pointer but get their own copy of the
 * cache.
 */
#include "VexoKesraApp/MenuBar/Tray/TraySquareIconEngine.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPixmap>

namespace vexo {

namespace {

/// A tray that is resized over and over would otherwise keep a picture per size.
constexpr std::size_t kMostSidesKept = 8;

int squareSide(const QSize& size) { return std::min(size.width(), size.height()); }

}  // namespace

TraySquareIconEngine::TraySquareIconEngine(std::function<QImage(int side)> draw, QList<QSize> sides)
    : draw_(std::make_shared<std::function<QImage(int)>>(std::move(draw))), sides_(std::move(sides)) {}

void TraySquareIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const int side = squareSide(rect.size());
    if (side <= 0) return;
    // A painter without a device draws at ratio 1. With ratio 2, a 24-point slot asks for a
    // 48-pixel picture marked with ratio 2, so it covers 24 points.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    QImage image = at(static_cast<int>(std::lround(side * ratio)));
    image.setDevicePixelRatio(ratio);
    // Centres the square in the rect: a 30 by 24 rect gets a 24-pixel square shifted 3 across.
    painter->drawImage(
        QRectF(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side), image);
}

QPixmap TraySquareIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    return QPixmap::fromImage(at(squareSide(size)));
}

QPixmap TraySquareIconEngine::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) {
    QPixmap pixmap = QPixmap::fromImage(at(squareSide(size)));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QSize TraySquareIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = squareSide(size);
    return QSize(side, side);
}

QList<QSize> TraySquareIconEngine::availableSizes(QIcon::Mode, QIcon::State) { return sides_; }

QIconEngine* TraySquareIconEngine::clone() const { return new TraySquareIconEngine(*this); }

QString TraySquareIconEngine::key() const { return QStringLiteral("VexoKesraTraySquare"); }

bool TraySquareIconEngine::isNull() { return false; }

QImage TraySquareIconEngine::at(int side) {
    if (side <= 0) return {};
    if (const auto found = drawn_.find(side); found != drawn_.end()) return found->second;
    // Past eight sides the whole cache is emptied rather than trimmed, so the ninth side drawn
    // starts it afresh.
    if (drawn_.size() >= kMostSidesKept) drawn_.clear();
    return drawn_.emplace(side, (*draw_)(side)).first->second;
}

}  // namespace vexo
