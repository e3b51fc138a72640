#pragma once

#include "VexoKit/UI/AIAndCredits/VexoLanguageAwareUIState.hpp"

namespace vexo {

/// The wallet popover's state: only the language revision it redraws on.
class VexoCreditsWalletPopoverUIState : public VexoLanguageAwareUIState {
public:
    using VexoLanguageAwareUIState::VexoLanguageAwareUIState;
};

}  // namespace vexo
