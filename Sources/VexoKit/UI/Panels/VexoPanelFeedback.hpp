#pragma once

#include <functional>
#include <string>

namespace vexo {

/// One outcome a suite panel reports to its host: the text to show and whether it tells of a
/// failure. Hosts show it as one toast, an error toast when `isError` is set.
struct VexoPanelFeedback {
    std::string text;
    bool isError = false;

    bool operator==(const VexoPanelFeedback&) const = default;
};

/// Receives every outcome a panel reports, on the main thread.
using VexoPanelFeedbackHandler = std::function<void(const VexoPanelFeedback&)>;

}  // namespace vexo
