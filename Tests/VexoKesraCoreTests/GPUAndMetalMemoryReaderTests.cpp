/*
 * Tests two readers through fake or fixture platform sources. GPUTelemetryReader gets its
 * IOAccelerator services from a FakeIORegistry, or from a LinuxIORegistry over a DRM fixture tree,
 * and each test checks the chosen accelerator's name, utilisation and memory figures.
 * MetalMemoryReader gets a device from a FakeMetalDeviceProvider, and its sample() combines a
 * GPUSnapshot and a MemorySnapshot into headroom, ceiling usage and a swap-risk verdict. The
 * helper functions set only the fields each test needs; everything else keeps its placeholder
 * value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/IORegistry/FakeIORegistry.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/MetalDeviceProvider/FakeMetalDeviceProvider.hpp"
#include "Platform/MetalDeviceProvider/LinuxMetalDeviceProvider.hpp"
#include "VexoKesraCore/Readers/GPUTelemetryReader.hpp"
#include "VexoKesraCore/Readers/MetalMemoryReader.hpp"

namespace vexo {
namespace {

using platform::FakeIORegistry;
using platform::RegistryValue;

// Decimal gigabytes, whereas the memory totals below use 16LL << 30, a binary 16 GiB.
constexpr std::int64_t GB = 1'000'000'000;

// Each call builds a fresh registry, so no state carries over between samples in one test.
GPUSnapshot readGPU(std::vector<platform::IORegistry::Service> services) {
    auto registry = std::make_shared<FakeIORegistry>();
    registry->setServicesOfClass("IOAccelerator", std::move(services));
    return GPUTelemetryReader(registry).sample();
}

// A null model leaves the "model" key out, which lets tests reach the reader's name fallbacks.
RegistryValue::Dictionary accelerator(RegistryValue::Dictionary statistics, const char* model = nullptr) {
    RegistryValue::Dictionary properties{{"PerformanceStatistics", std::move(statistics)}};
    if (model) properties["model"] = model;
    return properties;
}

TEST(GPUTelemetryReader, NoUsableAcceleratorGivesTheEmptyResult) {
    EXPECT_EQ(readGPU({}), GPUTelemetryReader::emptyResult());
    // A service with no statistics, a null service, and statistics that are text rather than a
    // dictionary must each be skipped, leaving the empty result.
    EXPECT_EQ(readGPU({RegistryValue::Dictionary{{"model", "Apple M2"}}, std::nullopt,
                       RegistryValue::Dictionary{{"model", "X"}, {"PerformanceStatistics", "not a dictionary"}}}),
              GPUTelemetryReader::emptyResult());
    // A failing registry query also gives the unavailable result, whose model name is "GPU".
    auto failing = std::make_shared<FakeIORegistry>();
    failing->failQueries("IOAccelerator");
    const auto empty = GPUTelemetryReader(failing).sample();
    EXPECT_EQ(empty.modelName, "GPU");
    EXPECT_FALSE(empty.isAvailable);
}

TEST(GPUTelemetryReader, StatisticsFallbacksAndClamps) {
    // "GPU Activity(%)" alone is accepted as device utilisation, and with no model or IOClass the
    // name is "GPU".
    auto gpu = readGPU({accelerator({{"GPU Activity(%)", 37}})});
    EXPECT_TRUE(gpu.isAvailable);
    EXPECT_EQ(gpu.modelName, "GPU");
    EXPECT_DOUBLE_EQ(gpu.deviceUtilizationPercent, 37);

    // Percentages are clamped to the range 0 to 100: 130 becomes 100 and -4 becomes 0, while 12.5
    // passes unchanged.
    gpu = readGPU(
        {accelerator({{"Device Utilization %", 130}, {"Renderer Utilization %", -4}, {"Tiler Utilization %", 12.5}},
                     "Apple M3 Max")});
    EXPECT_EQ(gpu.modelName, "Apple M3 Max");
    EXPECT_DOUBLE_EQ(gpu.deviceUtilizationPercent, 100);
    EXPECT_DOUBLE_EQ(gpu.rendererUtilizationPercent, 0);
    EXPECT_DOUBLE_EQ(gpu.tilerUtilizationPercent, 12.5);

    // A text where a number belongs counts as absent; the next key is tried.
    gpu = readGPU(
        {accelerator({{"Device Utilization %", "high"}, {"GPU Activity(%)", 22}, {"Tiler Utilization %", "x"}})});
    EXPECT_DOUBLE_EQ(gpu.deviceUtilizationPercent, 22);
    EXPECT_DOUBLE_EQ(gpu.tilerUtilizationPercent, 0);

    // Without a model key the IOClass value becomes the name.
    gpu = readGPU({RegistryValue::Dictionary{
        {"IOClass", "AGXAcceleratorG15X"},
        {"PerformanceStatistics",
         RegistryValue::Dictionary{{"In use system memory", 3 * GB}, {"Alloc system memory", 5 * GB}}}}});
    EXPECT_EQ(gpu.modelName, "AGXAcceleratorG15X");
    EXPECT_EQ(gpu.inUseMemoryBytes, 3 * GB);
    EXPECT_EQ(gpu.allocatedMemoryBytes, 5 * GB);

    gpu = readGPU({accelerator({{"vramUsedBytes", 2 * GB}, {"In use system memory", -7}})});
    EXPECT_EQ(gpu.inUseMemoryBytes, 0);  // the first key is a number, so it is the figure, raised to 0
}

// vramFreeBytes must not feed the allocated figure, which stays at 0.
TEST(GPUTelemetryReader, FreeVideoMemoryIsNotReportedAsAllocated) {
    const auto gpu = readGPU({accelerator({{"vramUsedBytes", 2 * GB}, {"vramFreeBytes", 6 * GB}})});
    EXPECT_EQ(gpu.inUseMemoryBytes, 2 * GB);
    EXPECT_EQ(gpu.allocatedMemoryBytes, 0);
}

// The outcome depends on service order (C in one order, B in another), so the pick is not a simple
// maximum over all accelerators.
TEST(GPUTelemetryReader, BusiestAcceleratorWinsInEnumerationOrder) {
    const auto a = accelerator({{"Device Utilization %", 10}, {"In use system memory", 1 * GB}}, "A");
    const auto b = accelerator({{"Device Utilization %", 5}, {"In use system memory", 2 * GB}}, "B");
    const auto c = accelerator({{"Device Utilization %", 8}, {"In use system memory", 1'500'000'000}}, "C");
    EXPECT_EQ(readGPU({a, b, c}).modelName, "C");
    EXPECT_EQ(readGPU({c, a, b}).modelName, "B");  // A beats C on load, then B beats A on memory
}

// VEXO_FIXTURES_DIR points at a sysfs-style tree; its card reports 1073741824 bytes (1 GiB) in use
// and no allocated figure.
TEST(GPUTelemetryReader, DRMCardWithStatistics) {
    const platform::SysRoot root(std::string(VEXO_FIXTURES_DIR) + "/drm");
    const auto gpu = GPUTelemetryReader(std::make_shared<platform::LinuxIORegistry>(root)).sample();
    EXPECT_TRUE(gpu.isAvailable);
    EXPECT_EQ(gpu.modelName, "AMD Radeon RX 7600");
    EXPECT_DOUBLE_EQ(gpu.deviceUtilizationPercent, 37);
    EXPECT_EQ(gpu.inUseMemoryBytes, 1073741824);
    EXPECT_EQ(gpu.allocatedMemoryBytes, 0);
}

// Starts from the placeholder so that fields not passed here keep their default values.
MemorySnapshot memory(std::int64_t total, std::int64_t cached, std::int64_t free, MemoryPressureLevel level) {
    auto snapshot = MemorySnapshot::placeholder();
    snapshot.totalBytes = total;
    snapshot.cachedBytes = cached;
    snapshot.freeBytes = free;
    snapshot.pressureLevel = level;
    return snapshot;
}

GPUSnapshot gpuUsing(std::int64_t inUse, std::int64_t allocated = 0) {
    auto gpu = GPUSnapshot::placeholder();
    gpu.inUseMemoryBytes = inUse;
    gpu.allocatedMemoryBytes = allocated;
    gpu.isAvailable = true;
    return gpu;
}

// The fake device is always named "Apple M2 Pro"; only the unified flag and the working-set size
// vary.
MetalMemoryReader metal(bool unified, std::uint64_t workingSet) {
    return MetalMemoryReader(
        platform::FakeMetalDeviceProvider(platform::MetalDeviceProvider::Device{"Apple M2 Pro", unified, workingSet}));
}

TEST(MetalMemoryReader, UnifiedMemoryHeadroomIsBoundedByReclaimableMemory) {
    // Ceiling headroom is 10 GB - 2 GB = 8 GB, but unified memory is also bounded by cached plus
    // free, 1 + 2 = 3 GB, so 3 GB wins. Usage is 2/10 = 20%.
    const auto result =
        metal(true, 10 * GB).sample(gpuUsing(2 * GB), memory(16LL << 30, 1 * GB, 2 * GB, MemoryPressureLevel::normal));
    EXPECT_TRUE(result.isAvailable);
    EXPECT_EQ(result.deviceName, "Apple M2 Pro");
    EXPECT_EQ(result.recommendedMaxWorkingSetBytes, 10 * GB);
    EXPECT_EQ(result.estimatedAvailableForLLMBytes, 3 * GB);
    EXPECT_DOUBLE_EQ(result.ceilingUsagePercent, 20);
    EXPECT_EQ(result.swapRisk, MetalSwapRiskLevel::tight);

    // Without a memory reading the system's free memory does not limit the headroom.
    const auto noMemory = metal(true, 10 * GB).sample(gpuUsing(2 * GB), memory(0, 0, 0, MemoryPressureLevel::normal));
    EXPECT_EQ(noMemory.estimatedAvailableForLLMBytes, 8 * GB);
}

TEST(MetalMemoryReader, SwapRiskVerdicts) {
    const auto dedicated = metal(false, 20 * GB);
    // Cached and free are 0 here, yet the dedicated device still reports 20 - 1 = 19 GB, so the
    // bound applies only to unified memory.
    const auto normal = memory(16LL << 30, 0, 0, MemoryPressureLevel::normal);
    auto result = dedicated.sample(gpuUsing(1 * GB), normal);
    EXPECT_EQ(result.estimatedAvailableForLLMBytes, 19 * GB);
    EXPECT_DOUBLE_EQ(result.ceilingUsagePercent, 5);
    EXPECT_EQ(result.swapRisk, MetalSwapRiskLevel::safe);

    // Critical pressure alone makes the verdict swapping and warning makes it tight, even with 19
    // GB of headroom.
    EXPECT_EQ(dedicated.sample(gpuUsing(1 * GB), memory(16LL << 30, 0, 0, MemoryPressureLevel::critical)).swapRisk,
              MetalSwapRiskLevel::swapping);
    EXPECT_EQ(dedicated.sample(gpuUsing(1 * GB), memory(16LL << 30, 0, 0, MemoryPressureLevel::warning)).swapRisk,
              MetalSwapRiskLevel::tight);
    // 90% of the ceiling used gives swapping, and 70% (30 GB left) gives tight.
    EXPECT_EQ(metal(false, 100 * GB).sample(gpuUsing(90 * GB), normal).swapRisk, MetalSwapRiskLevel::swapping);
    EXPECT_EQ(metal(false, 100 * GB).sample(gpuUsing(70 * GB), normal).swapRisk, MetalSwapRiskLevel::tight);
    EXPECT_EQ(metal(false, 10 * GB).sample(gpuUsing(8'500'000'000), normal).swapRisk,
              MetalSwapRiskLevel::swapping);  // 1.5 GB of headroom

    // With 3 GB in use and 1 GB allocated, the reported allocation is the 3 GB figure.
    result = dedicated.sample(gpuUsing(3 * GB, 1 * GB), normal);
    EXPECT_EQ(result.gpuAllocatedBytes, 3 * GB);
    // 25 GB in use exceeds the 20 GB ceiling, so headroom is floored at 0 and usage is capped at
    // 100%.
    result = dedicated.sample(gpuUsing(25 * GB), normal);
    EXPECT_EQ(result.estimatedAvailableForLLMBytes, 0);
    EXPECT_DOUBLE_EQ(result.ceilingUsagePercent, 100);
}

TEST(MetalMemoryReader, UnavailableWithoutADeviceOrWorkingSet) {
    // An unavailable snapshot is zeroed and reports safe, even under the critical pressure passed
    // below.
    const auto unavailable = [](const MetalMemorySnapshot& s) {
        EXPECT_FALSE(s.isAvailable);
        EXPECT_EQ(s.deviceName, "");
        EXPECT_EQ(s.recommendedMaxWorkingSetBytes, 0);
        EXPECT_EQ(s.gpuInUseBytes, 0);
        EXPECT_EQ(s.swapRisk, MetalSwapRiskLevel::safe);
    };
    const auto mem = memory(16LL << 30, 0, 0, MemoryPressureLevel::critical);
    unavailable(
        MetalMemoryReader(platform::LinuxMetalDeviceProvider()).sample(gpuUsing(1 * GB), mem));  // Linux has no Metal
    // A zero working set counts as no device, even though the device exists.
    unavailable(metal(true, 0).sample(gpuUsing(1 * GB), mem));
    // A working set beyond the signed range is capped, not wrapped.
    EXPECT_EQ(metal(true, ~0ULL).maxWorkingSetBytes(), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace vexo
