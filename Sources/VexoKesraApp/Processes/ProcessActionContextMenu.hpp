#pragma once

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKesraApp/Processes/ProcessActionMenuPresenter.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"

class QMenu;
class QWidget;

namespace vexo {

class KesraStudioViewModel;

/// The one context menu of a process row (HUD, popover, Studio): freeze or resume, quit, force
/// kill, the siblings' hand-overs, reveal and copy. It only builds the menu; every item calls a
/// view-model command (which checks the process's identity before any signal) or the suite bus.
/// Main thread.
class ProcessActionContextMenu {
public:
    ProcessActionContextMenu() = delete;

    /// How long a sibling may take over a hand-over before the bus gives up.
    static constexpr double handOverTimeoutSeconds = 45;

    /// What the menu shows for `process` now.
    static ProcessActionMenuPresenter::Input input(const TopProcessEntry& process, KesraStudioViewModel& viewModel,
                                                   const KesraSuiteAccess& suite);

    /// A new menu for `process`, evaluated now; it deletes itself once closed. Show it with
    /// `popup` or `exec`.
    static QMenu* make(const TopProcessEntry& process, KesraStudioViewModel& viewModel, const KesraSuiteAccess& suite,
                       QWidget* parent = nullptr);
    /// Replaces the items of `menu` with those of `process`.
    static void populate(QMenu& menu, const TopProcessEntry& process, KesraStudioViewModel& viewModel,
                         const KesraSuiteAccess& suite);

    /// Carries out one item. The hand-overs to VexoHalt and VexoMemra report through one toast
    /// when the sibling answers, while the view model still exists.
    static void perform(ProcessActionMenuPresenter::Action action, const TopProcessEntry& process,
                        KesraStudioViewModel& viewModel, const KesraSuiteAccess& suite);
};

}  // namespace vexo
