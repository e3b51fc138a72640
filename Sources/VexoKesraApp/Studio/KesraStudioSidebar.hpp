#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "VexoKesraApp/Studio/KesraStudioSidebarPresenter.hpp"

class QLabel;

namespace vexo {

class KesraGlassButton;
class KesraStudioNavRow;
class KesraStudioViewModel;
class KesraTextLine;

/// The Studio window's leading column: the nine navigation rows, a flexible gap, the floating-HUD
/// card (status dot, anchor, layout, the app-aware rule in force, "Top-Right" snap and the
/// position lock) and the machine card (model, cores and memory, uptime, virtual memory in use,
/// and the VexoMemra and VexoHalt buttons with their live dots). Its width is set by the root.
/// `refresh` re-reads the view model; the root calls it once per change.
class KesraStudioSidebar : public QWidget {
public:
    /// `isSiblingInstalled` absent asks the suite catalogue.
    explicit KesraStudioSidebar(KesraStudioViewModel& viewModel, std::function<bool(bool memra)> isSiblingInstalled = {},
                                QWidget* parent = nullptr);

    void refresh();

    const KesraStudioSidebarPresenter::Model& model() const { return model_; }
    KesraStudioNavRow* row(KesraStudioTab tab) const;
    KesraGlassButton* snapButton() const { return snapButton_; }
    KesraGlassButton* lockButton() const { return lockButton_; }
    KesraGlassButton* memraButton() const { return memraButton_; }
    KesraGlassButton* haltButton() const { return haltButton_; }
    KesraTextLine* uptimeLine() const { return uptimeLine_; }
    KesraTextLine* virtualMemoryLine() const { return virtualMemoryLine_; }
    KesraTextLine* appAwareLine() const { return appAwareLine_; }

private:
    KesraStudioViewModel& viewModel_;
    std::function<bool(bool)> isSiblingInstalled_;
    KesraStudioSidebarPresenter::Model model_;
    std::array<KesraStudioNavRow*, 9> rows_{};
    QWidget* hudDot_;
    KesraTextLine* hudTitle_;
    KesraTextLine* anchorLine_;
    KesraTextLine* layoutLine_;
    QWidget* appAwareRow_;
    QLabel* appAwareIcon_;
    KesraTextLine* appAwareLine_;
    KesraGlassButton* snapButton_;
    KesraGlassButton* lockButton_;
    KesraTextLine* modelLine_;
    KesraTextLine* coresLine_;
    KesraTextLine* uptimeLine_;
    KesraTextLine* virtualMemoryLine_;
    KesraGlassButton* memraButton_;
    KesraGlassButton* haltButton_;
    bool built_ = false;
};

}  // namespace vexo
