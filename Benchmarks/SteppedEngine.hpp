#pragma once

#include <chrono>
#include <memory>

#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo::benchmarks {

/// This machine's engine on a clock that moves `step` at every reading, so that each sample
/// measures its rates over that interval however fast the benchmark runs.
struct SteppedEngine {
    explicit SteppedEngine(std::chrono::seconds step)
        : machine(LinuxMachine::facilities()), profile(HardwareProfileReader::read(*machine.machineFacts)) {
        auto wall = std::make_shared<std::chrono::system_clock::time_point>(std::chrono::system_clock::now());
        auto monotonic = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
        engine = std::make_unique<SystemKesraEngine>(
            profile, SystemReaders::make(machine, profile, SystemKesraEngine::Clock::system()),
            SystemKesraEngine::Clock{
                .wall = [wall, step] { return *wall += step; },
                .monotonic = [monotonic, step] { return *monotonic += step; },
            });
    }

    MachineFacilities machine;
    HardwareProfile profile;
    std::unique_ptr<SystemKesraEngine> engine;
};

}  // namespace vexo::benchmarks
