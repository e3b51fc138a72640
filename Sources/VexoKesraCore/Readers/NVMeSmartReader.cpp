/*
 * Serves the SMART health record of the first NVMe service whose log page can be read, cached for
 * refreshIntervalSeconds of caller-supplied time. sample checks the cache under lock_, reads the
 * devices with the lock released, then stores the result and its time under the lock. Two
 * concurrent callers can therefore both read the drive. parseLogPage decodes fixed byte offsets of
 * the page as little-endian integers.
 */
#include "VexoKesraCore/Readers/NVMeSmartReader.hpp"

#include <algorithm>
#include <chrono>

#include "VexoKesraCore/Readers/ReaderText.hpp"

namespace vexo {

namespace {

std::uint64_t low64(const platform::NVMeSmartDevices::LogPage& page, std::size_t offset) {
    std::uint64_t value = 0;
    // Assembles the 8 bytes at offset as a little-endian value, the low half of the wider counter
    // there.
    for (std::size_t i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(page[offset + i]) << (8 * i);
    return value;
}

}  // namespace

NVMeSmartReader::NVMeSmartReader(std::shared_ptr<platform::NVMeSmartDevices> devices)
    : devices_(std::move(devices)), cachedSnapshot_(NVMeSmartSnapshot::unavailable()) {}

NVMeSmartSnapshot NVMeSmartReader::sample(std::chrono::steady_clock::time_point now, bool forceRefresh) {
    if (!forceRefresh) {
        std::lock_guard guard(lock_);
        // A cache hit needs a previous read and an age below the interval. A now earlier than the
        // last read gives a negative age and also hits.
        if (lastReadAt_ && std::chrono::duration<double>(now - *lastReadAt_).count() < refreshIntervalSeconds) {
            return cachedSnapshot_;
        }
    }
    // An unavailable result is cached too, so after a failure the drive is not tried again until
    // the interval passes.
    NVMeSmartSnapshot fresh = readPrimaryNVMeSMART();
    std::lock_guard guard(lock_);
    cachedSnapshot_ = fresh;
    lastReadAt_ = now;
    return fresh;
}

NVMeSmartSnapshot NVMeSmartReader::parseLogPage(const platform::NVMeSmartDevices::LogPage& page,
                                                const std::string& modelName) {
    // Bytes 1-2 are the temperature in kelvins, little-endian. For example, 308 K gives 35 °C, and
    // a value of 200 or less is reported as 0.
    const unsigned kelvins = static_cast<unsigned>(page[1]) | (static_cast<unsigned>(page[2]) << 8);
    // Percentages are capped at 100. Data-unit counts are multiplied by 512000 bytes, that is 1000
    // units of 512 bytes.
    return NVMeSmartSnapshot{
        .isAvailable = true,
        .modelName = modelName,
        .criticalWarning = page[0],
        .percentageUsed = std::min<std::int64_t>(page[5], 100),
        .availableSparePercent = std::min<std::int64_t>(page[3], 100),
        .availableSpareThreshold = std::min<std::int64_t>(page[4], 100),
        .temperatureCelsius = kelvins > 200 ? static_cast<std::int64_t>(kelvins) - 273 : 0,
        .totalBytesRead = static_cast<double>(low64(page, 32)) * 512000.0,
        .totalBytesWritten = static_cast<double>(low64(page, 48)) * 512000.0,
        .powerCycles = low64(page, 112),
        .powerOnHours = low64(page, 128),
        .unsafeShutdowns = low64(page, 144),
        .mediaErrors = low64(page, 160),
    };
}

std::string NVMeSmartReader::modelName(const platform::NVMeService& service) {
    static const std::string fallback = "Apple NVMe SSD";
    // Product name first, then model number; the fallback is used when properties are absent or
    // both names are empty.
    if (!service.properties) return fallback;
    // Emptiness is judged before trimming: a name of blanks gives an empty name.
    if (const auto& product = service.properties->productName; product && !product->empty())
        return std::string(ReaderText::trimWhitespaceAndNewlines(*product));
    if (const auto& model = service.properties->modelNumber; model && !model->empty())
        return std::string(ReaderText::trimWhitespaceAndNewlines(*model));
    return fallback;
}

NVMeSmartSnapshot NVMeSmartReader::readPrimaryNVMeSMART() {
    const auto services = devices_->services();
    // No service list at all means unavailable.
    if (!services) return NVMeSmartSnapshot::unavailable();
    for (std::size_t i = 0; i < services->size(); ++i) {
        const std::string name = modelName((*services)[i]);
        platform::NVMeSmartDevices::LogPage page{};
        // A nonzero status skips to the next service. The name is still worked out for services
        // that are skipped.
        if (devices_->readSmartLog(i, page) != 0) continue;
        return parseLogPage(page, name);
    }
    return NVMeSmartSnapshot::unavailable();
}

}  // namespace vexo
