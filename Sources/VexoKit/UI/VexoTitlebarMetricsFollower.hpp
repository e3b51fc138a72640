#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"

class QWidget;

namespace vexo {

class VexoUnifiedTitlebar;

/// Hands a widget the title-bar metrics of the tree it lives in: at once, again whenever the
/// widget moves to another tree or is shown, and on every change its publisher reports (the
/// defaults outside any unified-title-bar tree). Owned by the widget.
class VexoTitlebarMetricsFollower : public QObject {
public:
    using Apply = std::function<void(const VexoUnifiedTitlebarMetrics& metrics)>;

    VexoTitlebarMetricsFollower(QWidget& widget, Apply apply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget& widget_;
    Apply apply_;
    QPointer<VexoUnifiedTitlebar> publisher_;
};

}  // namespace vexo
