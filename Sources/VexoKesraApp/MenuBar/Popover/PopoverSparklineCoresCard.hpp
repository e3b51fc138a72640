/*
 * Declares the card that shows the sparklines and per-core bars. The accessors below expose its
 * child widgets by reference.
 */
#pragma once

#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class KesraSparklineView;
class KesraStudioViewModel;
class PerCoreMiniBarsView;
class PopoverText;

/// The popover's CPU and thermal sparklines over the last 60 samples, and the per-core bars.
class PopoverSparklineCoresCard : public VexoGlassCard {
public:
    explicit PopoverSparklineCoresCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    // These dereference pointers set in the constructor, so they can be used only once the card is
    // built.
    KesraSparklineView& cpuSparkline() const { return *cpuLine_; }
    KesraSparklineView& thermalSparkline() const { return *thermalLine_; }
    QWidget& perCoreBlock() const { return *perCore_; }
    PopoverText& clusterSummary() const { return *summary_; }

private:
    // Held by reference, so the view model must outlive the card.
    KesraStudioViewModel& viewModel_;
    PopoverText* cpuTitle_;
    PopoverText* cpuSplit_;
    KesraSparklineView* cpuLine_;
    PopoverText* thermalTitle_;
    PopoverText* thermalValue_;
    KesraSparklineView* thermalLine_;
    QWidget* perCore_;
    PopoverText* perCoreTitle_;
    PopoverText* summary_;
    PerCoreMiniBarsView* bars_;
};

}  // namespace vexo
