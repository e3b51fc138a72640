#pragma once

#include <cstdint>

#include "VexoKesraCLI/TerminalStopToken.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

/// The terminal side of "--tui": puts the terminal in raw mode on the alternate screen, samples
/// the engine at an interval into the sample stream, draws each frame the renderer
/// (`VexoKesraTerminalTUI`) makes of it and answers single keys, until stopped.
class VexoKesraTerminalSession {
public:
    VexoKesraTerminalSession() = delete;

    /// Runs the dashboard on standard input and output until the quit key, SIGINT or SIGTERM
    /// (or until the terminal refuses output), then puts the terminal back as it was.
    /// `interval` is the time between samples in seconds (0.5 to 60 as the entry gives it).
    static void run(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval);
    /// The same loop on the given descriptors: keys are read from `inputFd` (whose terminal
    /// attributes are changed and restored) and frames written to `outputFd`. It ends once `stop`
    /// is requested (the quit key, the signals and a refused write request it too).
    static void run(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval, int inputFd, int outputFd,
                    TerminalStopToken& stop);

    /// What the dashboard samples: the tool's options, but without the full thermal sweep, always
    /// with the per-process network and with processes refreshed at most every 2 s.
    static SystemKesraEngine::SampleOptions sampleOptions();

    /// The 100 ms ticks one interval is waited in: interval × 10 rounded, at least 1.
    static std::int64_t waitTicks(double interval);
};

}  // namespace vexo
