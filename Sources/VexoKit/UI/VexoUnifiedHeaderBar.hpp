#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"

class QHBoxLayout;

namespace vexo {

class VexoUnifiedTitlebar;

/// The header row of a window with the unified title bar: its content starts after the window's
/// buttons (the published leading clearance), is inset by `trailingPadding` on the trailing edge
/// and `verticalPadding` at the top and bottom, and is at least `minHeight` tall. The row is
/// filled with `backgroundColor`, and every point of it that no control takes (the band before
/// the leading inset included) moves the window like a title bar: a press drags the window, a
/// double click follows the title-bar setting (`VexoWindowDragArea`). It stays above siblings that
/// overlap it.
class VexoUnifiedHeaderBar : public QWidget {
public:
    VexoUnifiedHeaderBar(QWidget* content, double minHeight, double trailingPadding, double verticalPadding,
                         QColor backgroundColor, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    /// The metrics the row is laid out with now.
    const VexoUnifiedTitlebarMetrics& metrics() const { return metrics_; }

    /// The top inset that lets a sidebar start below the window's buttons: the sidebar clearance
    /// plus `extraTop`.
    static double sidebarTopInset(const VexoUnifiedTitlebarMetrics& metrics, double extraTop);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followPublisher();
    void applyMetrics(const VexoUnifiedTitlebarMetrics& metrics);

    QWidget* content_;
    QHBoxLayout* layout_;
    double minHeight_;
    double trailingPadding_;
    double verticalPadding_;
    QColor backgroundColor_;
    VexoUnifiedTitlebarMetrics metrics_;
    QPointer<VexoUnifiedTitlebar> publisher_;
};

}  // namespace vexo
