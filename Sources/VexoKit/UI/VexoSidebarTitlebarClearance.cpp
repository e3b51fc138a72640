/*
 * Wraps content in a zero-spacing vertical layout whose top margin is recomputed each time the
 * metrics follower reports new title-bar metrics.
 */
#include "VexoKit/UI/VexoSidebarTitlebarClearance.hpp"

#include <QVBoxLayout>

#include "VexoKit/UI/VexoTitlebarMetricsFollower.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

VexoSidebarTitlebarClearance::VexoSidebarTitlebarClearance(QWidget* content, double extraTop, QWidget* parent)
    : QWidget(parent), content_(content), layout_(new QVBoxLayout(this)), extraTop_(extraTop) {
    layout_->setSpacing(0);
    layout_->addWidget(content_);
    new VexoTitlebarMetricsFollower(*this,
                                    [this](const VexoUnifiedTitlebarMetrics& metrics) { applyMetrics(metrics); });
}

double VexoSidebarTitlebarClearance::topInset(const VexoUnifiedTitlebarMetrics& metrics, double extraTop) {
    // For example, a clearance of 28 with extraTop 8 gives 36.
    return metrics.sidebarTopClearance + extraTop;
}

void VexoSidebarTitlebarClearance::applyMetrics(const VexoUnifiedTitlebarMetrics& metrics) {
    // The metrics are kept so that topInset() can answer later. The margin goes through
    // ViewLength::wholePixels, and the other edges stay 0.
    metrics_ = metrics;
    layout_->setContentsMargins(0, ViewLength::wholePixels(topInset(metrics_, extraTop_)), 0, 0);
}

}  // namespace vexo
