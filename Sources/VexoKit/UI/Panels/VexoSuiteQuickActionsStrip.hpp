#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKit/UI/Panels/VexoPanelFeedback.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsPresenter.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"

class QHBoxLayout;
class QScrollArea;

namespace vexo {

class VexoSuiteActionChip;

/// The one-line row of quick commands to the suite's siblings: for each sibling other than the
/// host whose tool or bundle is found, its chips (smart offload, thaw, disk lab; kill frozen,
/// target window, quick-kill HUD, 24-hour usage; Kesra HUD, thermals). The full bar has a title
/// and a glass background; the compact row fewer chips and smaller type. Without a sibling it
/// takes no room at all. Wider than its place, it scrolls sideways (wheel or trackpad).
///
/// Every outcome reaches `onFeedback` once, on the main thread; headless commands report when
/// the bus has finished them (up to 45 s later), even if the strip is gone by then.
class VexoSuiteQuickActionsStrip : public QWidget {
public:
    VexoSuiteQuickActionsStrip(VexoSuiteApp currentApp, std::optional<VexoVirtualMemorySummary> vmSummary,
                               std::optional<VexoHaltLiveStatus> haltStatus, VexoLanguage language, bool compact,
                               VexoPanelFeedbackHandler onFeedback = {},
                               VexoSuiteSiblings siblings = VexoSuiteSiblings::system(), QWidget* parent = nullptr);

    // Each setter re-tests which siblings are there, as `refresh` does.
    void setVirtualMemorySummary(std::optional<VexoVirtualMemorySummary> vmSummary);
    void setHaltStatus(std::optional<VexoHaltLiveStatus> haltStatus);
    void setLanguage(VexoLanguage language);
    void setOnFeedback(VexoPanelFeedbackHandler onFeedback) { onFeedback_ = std::move(onFeedback); }
    /// Looks for the siblings' tools and bundles again and redraws when the chips changed.
    void refresh();

    const VexoSuiteQuickActionsPresenter::Model& model() const { return model_; }
    const std::vector<VexoSuiteActionChip*>& chips() const { return chips_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void trigger(const VexoSuiteQuickActionsPresenter::Chip& chip);

    VexoSuiteApp currentApp_;
    std::optional<VexoVirtualMemorySummary> vmSummary_;
    std::optional<VexoHaltLiveStatus> haltStatus_;
    VexoLanguage language_;
    bool compact_;
    VexoPanelFeedbackHandler onFeedback_;
    VexoSuiteSiblings siblings_;
    VexoSuiteQuickActionsPresenter::Model model_;
    bool built_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    std::vector<VexoSuiteActionChip*> chips_;
};

}  // namespace vexo
