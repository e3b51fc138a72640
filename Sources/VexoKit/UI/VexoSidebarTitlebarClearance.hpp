#pragma once

#include <QWidget>

#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"

class QVBoxLayout;

namespace vexo {

/// A sidebar that starts below the window's buttons: `content` inset at the top by the published
/// sidebar clearance plus `extraTop`, no other edge touched. The inset follows the metrics of the
/// tree the sidebar lives in (the defaults outside any unified-title-bar tree) through resizes
/// and full screen.
class VexoSidebarTitlebarClearance : public QWidget {
public:
    VexoSidebarTitlebarClearance(QWidget* content, double extraTop, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    /// The top inset the content has now.
    double topInset() const { return topInset(metrics_, extraTop_); }

    /// The sidebar clearance of `metrics` plus `extraTop`.
    static double topInset(const VexoUnifiedTitlebarMetrics& metrics, double extraTop);

private:
    void applyMetrics(const VexoUnifiedTitlebarMetrics& metrics);

    QWidget* content_;
    QVBoxLayout* layout_;
    double extraTop_;
    VexoUnifiedTitlebarMetrics metrics_;
};

}  // namespace vexo
