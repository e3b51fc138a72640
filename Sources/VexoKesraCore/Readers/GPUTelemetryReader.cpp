/*
 * Picks one graphics accelerator from the registry's "IOAccelerator" services and reports its
 * utilisation and memory figures. A service counts only if it has a "PerformanceStatistics"
 * dictionary. Its percentages are clamped to 0–100 and its byte counts to at least 0, and
 * candidates are compared as they are read so that one snapshot is returned. With no service list,
 * or no service carrying statistics, the fixed empty result is returned.
 */
#include "VexoKesraCore/Readers/GPUTelemetryReader.hpp"

#include <algorithm>

namespace vexo {

namespace {

using platform::RegistryValue;
using Dictionary = RegistryValue::Dictionary;

std::optional<double> gpuNumberAt(const Dictionary& dictionary, std::string_view key) {
    const auto* value = RegistryValue::find(dictionary, key);
    // An absent key gives nullopt; otherwise the result is whatever the value's number conversion
    // yields.
    return value ? value->number() : std::nullopt;
}

std::optional<std::int64_t> gpuIntegerAt(const Dictionary& dictionary, std::string_view key) {
    const auto* value = RegistryValue::find(dictionary, key);
    return value ? value->integer() : std::nullopt;
}

/// 0...100; a negative value or a non-number gives 0.
double clampPercent(double value) {
    // Written as a negated comparison so that NaN also gives 0. For example, 130 gives 100 and -5
    // gives 0.
    if (!(value >= 0)) return 0;
    return std::min(value, 100.0);
}

}  // namespace

GPUTelemetryReader::GPUTelemetryReader(std::shared_ptr<const platform::IORegistry> registry)
    : registry_(std::move(registry)) {}

GPUSnapshot GPUTelemetryReader::emptyResult() {
    return GPUSnapshot{.modelName = "GPU",
                       .deviceUtilizationPercent = 0,
                       .rendererUtilizationPercent = 0,
                       .tilerUtilizationPercent = 0,
                       .inUseMemoryBytes = 0,
                       .allocatedMemoryBytes = 0,
                       .isAvailable = false};
}

GPUSnapshot GPUTelemetryReader::sample() const {
    const auto services = registry_->copyMatchingServices("IOAccelerator");
    if (!services) return emptyResult();

    std::optional<GPUSnapshot> best;
    for (const auto& service : *services) {
        if (!service) continue;
        const Dictionary& properties = *service;
        std::string name = "GPU";
        // The name comes from "model", else from "IOClass", whichever holds text first; otherwise
        // it stays "GPU".
        if (const auto* model = RegistryValue::find(properties, "model"); model && model->text()) {
            name = *model->text();
        } else if (const auto* ioClass = RegistryValue::find(properties, "IOClass"); ioClass && ioClass->text()) {
            name = *ioClass->text();
        }
        const Dictionary* statistics = RegistryValue::findDictionary(properties, "PerformanceStatistics");
        // An accelerator without a statistics dictionary is skipped, not reported with zero
        // figures.
        if (!statistics) continue;

        // "Device Utilization %" is preferred and "GPU Activity(%)" is the fallback; the value is
        // 0 when neither is a number.
        const double device = gpuNumberAt(*statistics, "Device Utilization %")
                                  .value_or(gpuNumberAt(*statistics, "GPU Activity(%)").value_or(0));
        const double renderer = gpuNumberAt(*statistics, "Renderer Utilization %").value_or(0);
        const double tiler = gpuNumberAt(*statistics, "Tiler Utilization %").value_or(0);
        // Memory in use likewise falls back from "In use system memory" to "vramUsedBytes", then
        // to 0.
        const std::int64_t inUse = gpuIntegerAt(*statistics, "In use system memory")
                                       .value_or(gpuIntegerAt(*statistics, "vramUsedBytes").value_or(0));
        // Free video memory is not memory in use or allocated, so it is no stand-in for the allocation.
        const std::int64_t allocated = gpuIntegerAt(*statistics, "Alloc system memory").value_or(0);

        GPUSnapshot candidate{.modelName = std::move(name),
                              .deviceUtilizationPercent = clampPercent(device),
                              .rendererUtilizationPercent = clampPercent(renderer),
                              .tilerUtilizationPercent = clampPercent(tiler),
                              .inUseMemoryBytes = std::max<std::int64_t>(0, inUse),
                              .allocatedMemoryBytes = std::max<std::int64_t>(0, allocated),
                              .isAvailable = true};
        if (!best || best->deviceUtilizationPercent < candidate.deviceUtilizationPercent ||
            (!(best->deviceUtilizationPercent < candidate.deviceUtilizationPercent) &&
             best->inUseMemoryBytes < candidate.inUseMemoryBytes)) {
            best = std::move(candidate);
        }
    }
    return best ? *best : emptyResult();
}

}  // namespace vexo
