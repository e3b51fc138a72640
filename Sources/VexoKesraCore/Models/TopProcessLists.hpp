#pragma once

#include <vector>

#include "VexoKesraCore/Models/TopProcessEntry.hpp"

namespace vexo {

/// The busiest processes of one process scan, one list per ranking.
struct TopProcessLists {
    std::vector<TopProcessEntry> topCPU;
    std::vector<TopProcessEntry> topMemory;
    std::vector<TopProcessEntry> topDisk;
    std::vector<TopProcessEntry> topEnergy;

    bool operator==(const TopProcessLists&) const = default;
};

}  // namespace vexo
