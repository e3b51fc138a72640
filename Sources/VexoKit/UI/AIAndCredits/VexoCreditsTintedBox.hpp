#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

namespace vexo {

/// A container drawn as a rounded rectangle (or a capsule) with a fill and an optional 1-point
/// edge inside it; its content is laid out by the layout the caller gives it.
class VexoCreditsTintedBox : public QWidget {
public:
    /// A negative `cornerRadius` draws a capsule.
    VexoCreditsTintedBox(const QColor& fill, qreal cornerRadius, std::optional<QColor> stroke = std::nullopt,
                         QWidget* parent = nullptr);
    void setColours(const QColor& fill, std::optional<QColor> stroke);
    QColor fill() const { return fill_; }
    std::optional<QColor> stroke() const { return stroke_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    qreal cornerRadius_;
    std::optional<QColor> stroke_;
};

}  // namespace vexo
