#pragma once

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace vexo {

/// A filled circle of one colour, as large as the widget: a legend entry's or a status's dot.
/// Setting the colour it already shows does not repaint.
class VexoColorDot final : public QWidget {
public:
    explicit VexoColorDot(int side, QWidget* parent = nullptr, const QColor& color = QColor())
        : QWidget(parent), color_(color) {
        setFixedSize(side, side);
    }

    void setColor(const QColor& color) {
        if (color == color_) return;
        color_ = color;
        update();
    }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

}  // namespace vexo
