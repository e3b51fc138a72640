#pragma once

#include <QColor>
#include <QWidget>

#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"

class QHBoxLayout;

namespace vexo {

/// The header row of a window with the unified title bar: its content starts after the window's
/// buttons (the published leading clearance), is inset by `trailingPadding` on the trailing edge
/// and `verticalPadding` at the top and bottom, and is at least `minHeight` tall. The row is
/// filled with `backgroundColor`, and every point of it that no control takes (the band before
/// the leading inset included) moves the window like a title bar: the window follows a press held
/// and dragged there, a double click follows the title-bar setting (`VexoWindowDragArea`). It
/// stays above siblings that overlap it.
class VexoUnifiedHeaderBar : public QWidget {
public:
    VexoUnifiedHeaderBar(QWidget* content, double minHeight, double trailingPadding, double verticalPadding,
                         QColor backgroundColor, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    /// The metrics the row is laid out with now.
    const VexoUnifiedTitlebarMetrics& metrics() const { return metrics_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMetrics(const VexoUnifiedTitlebarMetrics& metrics);

    QWidget* content_;
    QHBoxLayout* layout_;
    double minHeight_;
    double trailingPadding_;
    double verticalPadding_;
    QColor backgroundColor_;
    VexoUnifiedTitlebarMetrics metrics_;
    VexoWindowDragArea::MoveGesture dragGesture_;
};

}  // namespace vexo
