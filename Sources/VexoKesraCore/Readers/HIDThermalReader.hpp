#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/HIDTemperatureServices/HIDTemperatureServices.hpp"
#include "VexoKesraCore/Models/ThermalSensorReading.hpp"

namespace vexo {

/// Reads the temperature sensors of the HID event system as `ThermalSensorReading`s: one per
/// sensor name (several services of one name merge into their mean), sorted by name, with a
/// readable name and a category derived from it. The event system is set up on the first read; when
/// that fails every read returns nothing, for the reader's whole life.
class HIDThermalReader {
public:
    explicit HIDThermalReader(std::shared_ptr<platform::HIDTemperatureServices> services);
    HIDThermalReader(const HIDThermalReader&) = delete;
    HIDThermalReader& operator=(const HIDThermalReader&) = delete;

    std::vector<ThermalSensorReading> readThermalSensors();

private:
    void initializeIfNeededLocked();
    static ThermalSensorCategory categorize(std::string_view hidSensorName);
    static std::string humanize(std::string_view hidSensorName);

    std::mutex lock_;
    std::shared_ptr<platform::HIDTemperatureServices> services_;
    bool client_ = false;
    bool isInitialized_ = false;
};

}  // namespace vexo
