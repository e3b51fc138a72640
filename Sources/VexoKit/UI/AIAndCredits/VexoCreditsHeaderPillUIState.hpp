#pragma once

#include "VexoKit/UI/AIAndCredits/VexoLanguageAwareUIState.hpp"

namespace vexo {

/// The credits pill's state: the language revision and whether its wallet popover is open.
class VexoCreditsHeaderPillUIState : public VexoLanguageAwareUIState {
public:
    using VexoLanguageAwareUIState::VexoLanguageAwareUIState;

    bool isPopoverPresented = false;
};

}  // namespace vexo
