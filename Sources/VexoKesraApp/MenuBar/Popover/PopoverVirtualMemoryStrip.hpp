#pragma once

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class KesraStudioViewModel;
class PopoverButton;
class PopoverCapsule;
class PopoverSymbolView;
class PopoverText;
class PopoverUsageBar;

/// The popover's suite virtual-memory strip: title and state pill with the hung-apps chip and
/// "Disk Lab", the use against capacity with its bar, and the swap, disk and frozen-app line.
class PopoverVirtualMemoryStrip : public VexoGlassCard {
public:
    PopoverVirtualMemoryStrip(KesraStudioViewModel& viewModel, KesraSuiteAccess suite, QWidget* parent = nullptr);

    void refresh();

    PopoverButton& hungChip() const { return *hungChip_; }
    PopoverButton& diskLabButton() const { return *diskLab_; }
    PopoverCapsule& statePill() const { return *state_; }
    PopoverText& usageText() const { return *usage_; }
    PopoverText& totalText() const { return *total_; }
    PopoverUsageBar& bar() const { return *bar_; }

private:
    KesraStudioViewModel& viewModel_;
    KesraSuiteAccess suite_;
    PopoverSymbolView* symbol_;
    PopoverText* title_;
    PopoverCapsule* state_;
    PopoverButton* hungChip_;
    PopoverButton* diskLab_;
    PopoverText* usage_;
    PopoverText* total_;
    PopoverUsageBar* bar_;
    PopoverText* swap_;
    PopoverText* disk_;
    PopoverText* frozen_;
};

}  // namespace vexo
