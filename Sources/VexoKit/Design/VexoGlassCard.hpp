#pragma once

#include <QWidget>

namespace vexo {

/// A padded, rounded, translucent container: the content inset by `padding` on every edge on a
/// rounded rectangle of `cornerRadius` filled with `surface1` and edged 1 point in `borderSubtle`.
class VexoGlassCard : public QWidget {
public:
    VexoGlassCard(qreal padding, qreal cornerRadius, QWidget* content, QWidget* parent = nullptr);

    qreal padding() const { return padding_; }
    qreal cornerRadius() const { return cornerRadius_; }
    QWidget* content() const { return content_; }
    /// Whether `area` lies where the card is one flat colour: inside its edge and clear of its
    /// rounded corners.
    bool isFlatInterior(const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal padding_;
    qreal cornerRadius_;
    QWidget* content_;
};

}  // namespace vexo
