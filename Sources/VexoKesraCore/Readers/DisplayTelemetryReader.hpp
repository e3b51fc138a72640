#pragma once

#include <vector>

#include "Platform/DisplayConfiguration/DisplayConfiguration.hpp"
#include "VexoKesraCore/Models/DisplayRefreshSnapshot.hpp"

namespace vexo {

/// Lists the attached displays with their refresh rates. Holds no state.
class DisplayTelemetryReader {
public:
    /// The online displays of the graphics system's display list, on any thread: "cg-" ids, the
    /// fixed names "Built-in Display" and "External Display #<position>", the current mode's
    /// refresh rate rounded (at least 60, and 60 without a mode), fixed EDR figures.
    static std::vector<DisplayRefreshSnapshot> sampleCoreGraphics(const platform::DisplayConfiguration& displays);
};

}  // namespace vexo
