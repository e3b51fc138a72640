#pragma once

#include <array>
#include <functional>

#include <QPixmap>

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class KesraStudioViewModel;
class PopoverProcessRow;
class PopoverSegmentedPicker;
class PopoverText;

/// The popover's "Top Consumers": the sort picker over at most five process rows.
class PopoverTopProcessesCard : public VexoGlassCard {
public:
    using IconProvider = std::function<QPixmap(const TopProcessEntry&)>;

    PopoverTopProcessesCard(KesraStudioViewModel& viewModel, KesraSuiteAccess suite, IconProvider icons,
                            QWidget* parent = nullptr);

    void refresh();

    PopoverSegmentedPicker& picker() const { return *picker_; }
    /// The rows shown now, top first.
    std::vector<PopoverProcessRow*> visibleRows() const;

private:
    KesraStudioViewModel& viewModel_;
    KesraSuiteAccess suite_;
    IconProvider icons_;
    PopoverText* title_;
    PopoverSegmentedPicker* picker_;
    std::array<PopoverProcessRow*, 5> rows_{};
};

}  // namespace vexo
