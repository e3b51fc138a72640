#pragma once

#include <string>

namespace vexo {

/// The sign-in block's own presentation flags and the connection-code field's text.
struct VexoCreditsAuthUIState {
    bool showOtherOptions = false;
    bool showManualToken = false;
    std::string manualTokenInput;
    /// Signed in: the sign-in controls are unfolded under "Switch Account".
    bool showReconnectOptions = false;
    /// The device code was copied; stays set while the block lives.
    bool copiedCode = false;
};

}  // namespace vexo
