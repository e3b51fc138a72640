#pragma once

#include <QTimer>
#include <QWidget>

namespace vexo {

/// A small indeterminate activity indicator: twelve spokes, the brightest turning once a
/// second. It turns only while shown.
class VexoActivityIndicator : public QWidget {
public:
    explicit VexoActivityIndicator(int side, QWidget* parent = nullptr);

    /// The spoke drawn brightest now, 0 to 11.
    int phase() const { return phase_; }
    bool isTurning() const { return timer_.isActive(); }

    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int side_;
    int phase_ = 0;
    QTimer timer_;
};

}  // namespace vexo
