#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/NVMeSmartDevices/NVMeSmartDevices.hpp"
#include "VexoKesraCore/Models/NVMeSmartSnapshot.hpp"

namespace vexo {

/// Health log of the primary NVMe drive, served from a 15-second cache.
class NVMeSmartReader {
public:
    explicit NVMeSmartReader(std::shared_ptr<platform::NVMeSmartDevices> devices);

    /// The cached record while it is younger than 15 s of caller time, else a fresh read.
    NVMeSmartSnapshot sample(std::chrono::steady_clock::time_point now, bool forceRefresh = false);

    /// Builds the record from one 512-byte SMART / Health Information log page.
    static NVMeSmartSnapshot parseLogPage(const platform::NVMeSmartDevices::LogPage& page,
                                          const std::string& modelName);
    /// The drive's display name from its properties.
    static std::string modelName(const platform::NVMeService& service);

    static constexpr double refreshIntervalSeconds = 15;

private:
    NVMeSmartSnapshot readPrimaryNVMeSMART();

    std::shared_ptr<platform::NVMeSmartDevices> devices_;
    std::mutex lock_;
    NVMeSmartSnapshot cachedSnapshot_;
    std::optional<std::chrono::steady_clock::time_point> lastReadAt_;  // empty: never read
};

}  // namespace vexo
