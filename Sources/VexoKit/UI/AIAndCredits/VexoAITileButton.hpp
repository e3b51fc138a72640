#pragma once

#include <optional>

#include <QAbstractButton>
#include <QColor>

namespace vexo {

/// A button whose whole rounded rectangle is the tap area, drawn as a fill with an optional
/// 1-point edge inside it; the caller lays out its content (labels, capsules) in it, and the
/// content never takes the clicks. Pressed, the content dims a little.
class VexoAITileButton : public QAbstractButton {
public:
    explicit VexoAITileButton(QWidget* parent = nullptr);

    /// A negative radius draws a capsule.
    void setLook(const QColor& fill, std::optional<QColor> edge, qreal cornerRadius);
    QColor fill() const { return fill_; }
    std::optional<QColor> edge() const { return edge_; }

    /// Makes every child (present and later ones) transparent to the mouse.
    void adoptChildren();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QColor fill_ = Qt::transparent;
    std::optional<QColor> edge_;
    qreal radius_ = 0;
};

}  // namespace vexo
