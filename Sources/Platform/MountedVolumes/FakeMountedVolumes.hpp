/*
 * Test double that returns whatever volume list the test assigned and counts how many times it was
 * asked.
 */
#pragma once

#include <vector>

#include "Platform/MountedVolumes/MountedVolumes.hpp"

namespace vexo::platform {

/// Scripted volumes for tests.
class FakeMountedVolumes final : public MountedVolumes {
public:
    std::vector<MountedVolume> volumes;
    int calls = 0;
    std::vector<MountedVolume> mountedVolumes() override {
        ++calls;
        return volumes;
    }
};

}  // namespace vexo::platform
