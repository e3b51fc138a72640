#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"

namespace vexo {

/// Publishes the title-bar metrics of the window a view tree lives in to every widget below it.
///
/// Made over the tree's root widget, it measures the window the root sits in when attached, once
/// more on the next turn of the event loop, and after every resize, show and full-screen change,
/// and publishes a measurement only when it differs from the last one (`metricsChanged`). Widgets
/// below the root read the nearest published metrics with `metricsFor`, which gives the defaults
/// (93, 26, 33, 37, false) outside any such tree.
///
/// The window keeps the window manager's own title bar: its buttons lie outside the content, so a
/// normal window measures (93, 26, 23, 37, false) and a full-screen one (fullscreenLeading, 26, 0,
/// fullscreenLeading, true).
class VexoUnifiedTitlebar : public QObject {
    Q_OBJECT

public:
    VexoUnifiedTitlebar(QWidget* root, VexoUnifiedTitlebarMode mode, double fullscreenLeading, double trafficLightGap);
    ~VexoUnifiedTitlebar() override;

    VexoUnifiedTitlebarMode mode() const { return mode_; }
    const VexoUnifiedTitlebarMetrics& metrics() const { return metrics_; }
    /// Measures the window now and publishes the result when it changed.
    void reportCurrentMetrics();

    /// The publisher of the nearest tree `widget` belongs to (itself or an ancestor), if any.
    static VexoUnifiedTitlebar* publisherFor(const QWidget* widget);
    /// The nearest published metrics, else the defaults.
    static VexoUnifiedTitlebarMetrics metricsFor(const QWidget* widget);

signals:
    void metricsChanged(const vexo::VexoUnifiedTitlebarMetrics& metrics);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QWidget* window);

    QPointer<QWidget> root_;
    QPointer<QWidget> observedWindow_;
    VexoUnifiedTitlebarMode mode_;
    double fullscreenLeading_;
    double gap_;
    VexoUnifiedTitlebarMetrics metrics_;
    bool hasReported_ = false;
};

}  // namespace vexo
