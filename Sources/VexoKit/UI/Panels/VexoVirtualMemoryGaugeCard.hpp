#pragma once

#include <vector>

#include <QColor>
#include <QWidget>

#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/UI/Panels/VexoPanelFeedback.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCardPresenter.hpp"

class QAbstractButton;

namespace vexo {

/// The kit's full virtual-memory panel: a glass card with the title badges and VexoMemra's
/// actions (Smart Offload, Thaw, Disk Lab) in a header that puts the actions beside or below the
/// badges as the width allows, the physical and virtual bars (side by side when wide, stacked
/// when narrow) and the four source tiles. Smart Offload and Thaw report their outcome through
/// `onFeedback` once the bus has them done (even after the card is gone); Disk Lab reports
/// nothing. Its height follows its width.
class VexoVirtualMemoryGaugeCard : public QWidget {
public:
    VexoVirtualMemoryGaugeCard(const VexoVirtualMemorySummary& summary, VexoLanguage language,
                               const QColor& accentColor, VexoSuiteApp sourceApp,
                               VexoPanelFeedbackHandler onFeedback = {},
                               VexoSuiteSiblings siblings = VexoSuiteSiblings::system(), QWidget* parent = nullptr);
    ~VexoVirtualMemoryGaugeCard() override;

    // Each setter also looks for VexoMemra's tool and bundle again, as `refresh` does.
    void setSummary(const VexoVirtualMemorySummary& summary);
    void setLanguage(VexoLanguage language);
    void setAccentColor(const QColor& accentColor);
    void setOnFeedback(VexoPanelFeedbackHandler onFeedback) { onFeedback_ = std::move(onFeedback); }
    void refresh();

    const VexoVirtualMemoryGaugeCardPresenter::Model& model() const { return model_; }
    /// True while the header puts the actions on the badges' row.
    bool isHeaderOnOneRow() const;
    /// The action buttons in order, for tests.
    std::vector<QAbstractButton*> actionButtons() const;
    /// Columns the bars and the tiles stand in now.
    int gaugeColumns() const;
    int tileColumns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    struct Parts;
    void apply();
    void run(VexoVirtualMemoryGaugeCardPresenter::ActionKind action);

    VexoVirtualMemorySummary summary_;
    VexoLanguage language_;
    QColor accentColor_;
    VexoSuiteApp sourceApp_;
    VexoPanelFeedbackHandler onFeedback_;
    VexoSuiteSiblings siblings_;
    VexoVirtualMemoryGaugeCardPresenter::Model model_;
    bool applied_ = false;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vexo
