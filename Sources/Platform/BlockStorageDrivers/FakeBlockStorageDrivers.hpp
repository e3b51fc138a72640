#pragma once

#include <optional>
#include <vector>

#include "Platform/BlockStorageDrivers/BlockStorageDrivers.hpp"

namespace vexo::platform {

/// Scripted drivers for tests: answers `next` (changeable between calls).
class FakeBlockStorageDrivers final : public BlockStorageDrivers {
public:
    std::optional<std::vector<std::optional<BlockStorageStatistics>>> next;
    int calls = 0;
    std::optional<std::vector<std::optional<BlockStorageStatistics>>> drivers() override {
        ++calls;
        return next;
    }
};

}  // namespace vexo::platform
