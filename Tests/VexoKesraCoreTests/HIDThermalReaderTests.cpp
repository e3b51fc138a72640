/*
 * Tests HIDThermalReader against a FakeHIDTemperatureServices source. The reader turns the raw
 * product-name and temperature pairs into ThermalSensorReadings. Whitespace-trimmed duplicate
 * names are merged into a mean, and implausible values or names are dropped. Display names and
 * categories come from name rules, and results are sorted by raw name. The fake counts client
 * creations and list copies, which lets the last test check that an unloadable event system is
 * tried only once.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "Platform/HIDTemperatureServices/FakeHIDTemperatureServices.hpp"
#include "VexoKesraCore/Readers/HIDThermalReader.hpp"

namespace vexo {
namespace {

using platform::FakeHIDTemperatureServices;
using Service = platform::HIDTemperatureServices::Service;

// Either field may be absent, so tests can feed missing names and missing temperatures.
Service service(std::optional<std::string> product, std::optional<double> celsius) {
    return Service{product, celsius};
}

TEST(HIDThermalReader, MergesServicesOfOneNameIntoTheirMean) {
    using C = ThermalSensorCategory;
    auto fake = std::make_shared<FakeHIDTemperatureServices>();
    // Surrounding whitespace is trimmed, so the first three merge into one sensor: (40 + 44 +
    // 45.5) / 3 = 43.1666…; the id gains the "hid:" prefix while the key stays raw.
    fake->setServices(std::vector<Service>{
        service("PMU tdie1", 40), service("PMU tdie1\n", 44), service("  PMU tdie1", 45.5),
        service("PMU tdie1", 131),  // out of range: not part of the mean
    });
    HIDThermalReader reader(fake);
    EXPECT_EQ(reader.readThermalSensors(),
              (std::vector<ThermalSensorReading>{{"hid:PMU tdie1", "PMU tdie1", "SoC Die Sensor 1", C::soc,
                                                  ThermalSensorSource::hid, 43.166666666666664}}));
}

TEST(HIDThermalReader, KeepsOnlyNamedServicesWithAPlausibleTemperature) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto fake = std::make_shared<FakeHIDTemperatureServices>();
    // The bounds are exclusive: 5 and 130 are dropped while 5.01 and 129.99 are kept. NaN,
    // infinity, a missing temperature, a missing name and a whitespace-only name are all dropped
    // as well.
    fake->setServices(std::vector<Service>{
        service("a", 5),
        service("b", 130),
        service("c", 5.01),
        service("d", 129.99),
        service("e", nan),
        service("f", inf),
        service("g", std::nullopt),
        service(std::nullopt, 40),
        service(" \n\t", 40),
    });
    HIDThermalReader reader(fake);
    std::vector<std::pair<std::string, double>> got;
    for (const auto& r : reader.readThermalSensors()) got.emplace_back(r.key, r.celsius);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, double>>{{"c", 5.01}, {"d", 129.99}}));
}

TEST(HIDThermalReader, NamesAndCategoriesFollowTheFirstMatchingRule) {
    using C = ThermalSensorCategory;
    struct Case {
        const char* name;
        const char* display;
        C category;
    };
    // Rule order decides overlaps: "GPU CPU mix" lands in gpu, so the gpu rule is checked before
    // cpu. "PMU tcal extra" is chassis but keeps its raw display name, so only exact names get a
    // friendly label.
    const std::vector<Case> cases{
        {"PMU tdev2", "PMU Board Sensor 2", C::chassis},
        {"pmu TCAL", "PMU Calibration Sensor", C::chassis},
        {"PMU tcal extra", "PMU tcal extra", C::chassis},
        {"NAND CH0 temp", "SSD / NAND Controller", C::storage},
        {"gas gauge battery", "Battery Gas Gauge", C::battery},
        {"Battery Pack", "Battery Pack", C::battery},
        {"PMU TP3w", "PMU TP3w", C::other},
        {"GPU CPU mix", "GPU CPU mix", C::gpu},
        {"SOC cpu", "SOC cpu", C::soc},
        {"PMU2 tdie", "PMU2 tdie", C::soc},
        {"MTR Sensor", "MTR Sensor", C::soc},
        {"ssd0", "ssd0", C::storage},
        {"eACC MTR Temp", "eACC MTR Temp", C::soc},
        {"pACC core", "pACC core", C::cpu},
        {"TCPU", "TCPU", C::cpu},
        {"Airflow", "Airflow", C::chassis},
        {"Palm Rest", "Palm Rest", C::chassis},
        {"x86_pkg_temp", "x86_pkg_temp", C::other},
    };
    for (const auto& c : cases) {
        auto fake = std::make_shared<FakeHIDTemperatureServices>();
        fake->setServices(std::vector<Service>{service(c.name, 40)});
        const auto readings = HIDThermalReader(fake).readThermalSensors();
        ASSERT_EQ(readings.size(), 1u) << c.name;
        EXPECT_EQ(readings[0].id, std::string("hid:") + c.name);
        EXPECT_EQ(readings[0].displayName, c.display) << c.name;
        EXPECT_EQ(readings[0].category, c.category) << c.name;
    }
}

TEST(HIDThermalReader, OrdersByRawNameWhateverTheServiceOrder) {
    auto fake = std::make_shared<FakeHIDTemperatureServices>();
    // The sort is byte-wise, so "A" precedes lowercase names and "a10" precedes "a2".
    fake->setServices(std::vector<Service>{service("b", 40), service("a2", 41), service("A", 42), service("a10", 43)});
    std::vector<std::string> keys;
    for (const auto& r : HIDThermalReader(fake).readThermalSensors()) keys.push_back(r.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "a10", "a2", "b"}));
}

TEST(HIDThermalReader, UnavailableEventSystemGivesNothingAndIsNeverRetried) {
    auto fake = std::make_shared<FakeHIDTemperatureServices>();
    // Once creation fails the client is never created again, so re-enabling loading has no effect,
    // and no service list is ever copied.
    fake->setLoadable(false);
    fake->setServices(std::vector<Service>{service("PMU tdie1", 40)});
    HIDThermalReader reader(fake);
    EXPECT_TRUE(reader.readThermalSensors().empty());
    fake->setLoadable(true);
    EXPECT_TRUE(reader.readThermalSensors().empty());
    EXPECT_EQ(fake->createCount(), 1);
    EXPECT_EQ(fake->copyCount(), 0);

    // A client without a service list: empty for that call only.
    auto noList = std::make_shared<FakeHIDTemperatureServices>();
    noList->setServices(std::nullopt);
    HIDThermalReader second(noList);
    EXPECT_TRUE(second.readThermalSensors().empty());
    noList->setServices(std::vector<Service>{service("PMU tdie1", 40)});
    EXPECT_EQ(second.readThermalSensors().size(), 1u);
}

}  // namespace
}  // namespace vexo
