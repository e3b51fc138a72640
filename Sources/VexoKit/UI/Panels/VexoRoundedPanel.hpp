#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

namespace vexo {

/// A container painted as a rounded rectangle: a fill and, when given, a 1-point edge inside it.
/// Its layout and children are the caller's.
class VexoRoundedPanel : public QWidget {
public:
    VexoRoundedPanel(QColor fill, qreal cornerRadius, std::optional<QColor> edge = std::nullopt, QWidget* parent = nullptr);

    QColor fill() const { return fill_; }
    qreal cornerRadius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    qreal radius_;
    std::optional<QColor> edge_;
};

}  // namespace vexo
