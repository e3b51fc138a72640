#pragma once

#include <QObject>

#include "VexoKit/UI/VexoApplicationWindows.hpp"

namespace vexo {

/// The application's own top-level widgets as window activation sees them: ordinary windows
/// (`Qt::Window`) can become main, `Qt::Tool` windows are panels, dialogs, menus and tooltips
/// are neither. The list follows the order in which the windows were made.
///
/// The accessory policy keeps every main window off the task bar (`_NET_WM_STATE_SKIP_TASKBAR`),
/// also windows shown later.
class QtApplicationWindows final : public QObject, public VexoApplicationWindows {
public:
    QtApplicationWindows();
    ~QtApplicationWindows() override;

    std::vector<std::shared_ptr<VexoApplicationWindow>> windows() override;
    void activateIgnoringOtherApps() override;
    VexoActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(VexoActivationPolicy policy) override;
    Observation observeWindowChanges(std::function<void()> changed) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Observers;
    void applyPolicy(QWidget& window) const;

    VexoActivationPolicy policy_ = VexoActivationPolicy::regular;
    std::shared_ptr<Observers> observers_;
};

}  // namespace vexo
