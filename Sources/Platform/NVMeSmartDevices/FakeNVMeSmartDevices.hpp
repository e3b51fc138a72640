#pragma once

#include <optional>
#include <vector>

#include "Platform/NVMeSmartDevices/NVMeSmartDevices.hpp"

namespace vexo::platform {

/// Scripted drives for tests: one page or error per service, and a count of reads.
class FakeNVMeSmartDevices final : public NVMeSmartDevices {
public:
    struct Drive {
        NVMeService service;
        int result = 0;  // 0 answers with `page`
        LogPage page{};
    };
    std::optional<std::vector<Drive>> drives = std::vector<Drive>{};
    int reads = 0;

    std::optional<std::vector<NVMeService>> services() override;
    int readSmartLog(std::size_t index, LogPage& page) override;
};

}  // namespace vexo::platform
