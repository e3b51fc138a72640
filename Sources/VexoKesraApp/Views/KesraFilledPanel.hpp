#pragma once

#include <QColor>
#include <QWidget>

namespace vexo {

/// A plain container on a rounded rectangle of one fill: the tiles and rows inside the Studio's
/// cards. Its children are laid out by the layout the owner gives it.
class KesraFilledPanel : public QWidget {
public:
    KesraFilledPanel(const QColor& fill, double cornerRadius, QWidget* parent = nullptr);

    const QColor& fill() const { return fill_; }
    double cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    double cornerRadius_;
};

}  // namespace vexo
