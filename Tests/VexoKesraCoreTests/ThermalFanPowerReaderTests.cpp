/*
 * Unit tests for ThermalFanPowerReader run on the fake SMC, HID and thermal state sources.
 * ThermalRig holds the three fakes and builds the reader on first use, so fake keys set before the
 * first sample are in place when it is built. It then reuses the reader, so a full sweep's
 * discovery carries over to later quick sweeps. The tests cover SMC key naming, which keys a quick
 * or pinned sweep reads, when HID is asked, the temperature and power ranges kept, sorting and
 * aggregates, and fan defaults, all through the read-key exchanges the fake records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Platform/HIDTemperatureServices/FakeHIDTemperatureServices.hpp"
#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "Platform/ThermalStateSource/FakeThermalStateSource.hpp"
#include "VexoKesraCore/Readers/ThermalFanPowerReader.hpp"

namespace vexo {
namespace {

using platform::FakeSMCUserClient;

struct ThermalRig {
    // Every rig starts with an empty fake table; tests add keys with setKey, and announceKeys when
    // discovery should find them.
    std::shared_ptr<FakeSMCUserClient> smcFake = std::make_shared<FakeSMCUserClient>();
    std::shared_ptr<platform::FakeHIDTemperatureServices> hidFake =
        std::make_shared<platform::FakeHIDTemperatureServices>();
    std::shared_ptr<platform::FakeThermalStateSource> state = std::make_shared<platform::FakeThermalStateSource>();
    std::unique_ptr<ThermalFanPowerReader> reader;

    /// Temperature keys answering in °C as "flt ".
    void temperatures(const std::vector<std::pair<std::string, double>>& keys) {
        for (const auto& [key, value] : keys)
            smcFake->setKey(key, "flt ", FakeSMCUserClient::flt(static_cast<float>(value)));
    }
    void hid(const std::vector<std::pair<std::string, double>>& sensors) {
        std::vector<platform::HIDTemperatureServices::Service> list;
        for (const auto& [name, value] : sensors)
            list.push_back(platform::HIDTemperatureServices::Service{name, value});
        hidFake->setServices(list);
    }
    // Built lazily and kept, so discovery done by an earlier full sweep carries over to later
    // quick sweeps on the same rig.
    ThermalFanPowerReader& get() {
        if (!reader) {
            reader = std::make_unique<ThermalFanPowerReader>(std::make_shared<SMCClient>(smcFake),
                                                             std::make_shared<HIDThermalReader>(hidFake), state);
        }
        return *reader;
    }
    ThermalFanPowerReader::Sample sample(bool full, bool fans = false, bool power = false,
                                         std::vector<std::string> pinned = {}) {
        return get().sample(full, fans, power, pinned);
    }
    // Keeps only read-key exchanges, in the order sent, so tests can check exactly which keys a
    // sweep read and in what sequence.
    std::vector<std::string> readKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : smcFake->exchanges()) {
            if (e.command == platform::SMCUserClient::kCommandReadKey) keys.push_back(e.key);
        }
        return keys;
    }
};

/// Announces every key of the fake table in "#KEY" (set after the other keys).
void announceKeys(FakeSMCUserClient& fake, std::size_t count) {
    // The total is count plus one, so it covers #KEY itself as well as the count keys set before
    // it.
    fake.setKey("#KEY", "ui32", FakeSMCUserClient::ui32(static_cast<std::uint32_t>(count + 1)));
}

std::vector<std::string> sensorIDs(const ThermalSnapshot& t) {
    std::vector<std::string> out;
    for (const auto& s : t.sensors) out.push_back(s.id);
    return out;
}

TEST(ThermalFanPowerReader, NamingTableForSMCKeys) {
    using C = ThermalSensorCategory;
    // Known keys get fixed names; otherwise a prefix gives a generic name with the two-character
    // suffix in parentheses, and keys matching no rule (TN1D, TP0P, lowercase tc0p, the one-letter
    // T) become "Sensor <key>" in the other category.
    const std::vector<std::tuple<std::string, std::string, C>> cases{
        {"TC0P", "CPU Proximity", C::cpu},
        {"TC0F", "CPU Die (Filtered)", C::cpu},
        {"TG0D", "GPU Die", C::gpu},
        {"TH0c", "SSD / NAND Die C", C::storage},
        {"TB2T", "Battery Cell 2", C::battery},
        {"TaRF", "Airflow Right", C::chassis},
        {"Ts1P", "Palm Rest Right", C::chassis},
        {"TW0P", "Wi-Fi / Airport Module", C::chassis},
        {"TN0D", "SoC / Northbridge Die", C::soc},
        {"Tp0D", "CPU P-Core (0D)", C::cpu},
        {"Te05", "CPU E-Core (05)", C::cpu},
        {"TC1c", "CPU Core (1c)", C::cpu},
        {"Tg0f", "GPU Core (0f)", C::gpu},
        {"TG1P", "GPU Core (1P)", C::gpu},
        {"Tf04", "SoC Fabric (04)", C::soc},
        {"Tm0P", "Memory / DRAM (0P)", C::soc},
        {"TM0S", "Memory / DRAM (0S)", C::soc},
        {"TH1a", "SSD / Storage (1a)", C::storage},
        {"TB3T", "Battery Sensor (3T)", C::battery},
        {"Ta0P", "Airflow (0P)", C::chassis},
        {"TsA0", "Chassis / Trackpad (A0)", C::chassis},
        {"TW1P", "Wireless (1P)", C::chassis},
        {"TN1D", "Sensor TN1D", C::other},
        {"TP0P", "Sensor TP0P", C::other},
        {"tc0p", "Sensor tc0p", C::other},
        {"T", "Sensor T", C::other},
    };
    for (const auto& [key, name, category] : cases) {
        EXPECT_EQ(ThermalFanPowerReader::describeSMCKey(key), (ThermalFanPowerReader::KeyDescription{name, category}))
            << key;
    }
}

TEST(ThermalFanPowerReader, QuickSweepReadsFourCPUAndTwoGPUKeysPlusPinnedOnes) {
    using C = ThermalSensorCategory;
    ThermalRig rig;
    rig.temperatures({{"TC0D", 60},
                      {"TC0E", 61},
                      {"TC0F", 62},
                      {"TC0P", 55},
                      {"TG0D", 50},
                      {"Te05", 58},
                      {"Tp01", 64},
                      {"TB0T", 31}});
    announceKeys(*rig.smcFake, 8);
    // The full sweep discovers all eight announced keys; the quick sweeps below rely on the reader
    // it left behind.
    ASSERT_EQ(rig.get().sample(true, false, false, {}).thermal.sensors.size(), 8u);  // discovery happens here
    rig.smcFake->clearExchanges();

    const auto quick = rig.sample(false);
    // The quick sweep reads these four CPU keys and TG0D, but not the discovered Te05, Tp01 or
    // TB0T.
    EXPECT_EQ(rig.readKeys(), (std::vector<std::string>{"TC0D", "TC0E", "TC0F", "TC0P", "TG0D"}));
    EXPECT_EQ(sensorIDs(quick.thermal),
              (std::vector<std::string>{"smc:TC0F", "smc:TC0E", "smc:TC0D", "smc:TC0P", "smc:TG0D"}));
    EXPECT_EQ(rig.hidFake->copyCount(), 1);  // only the full sweep asked HID

    // A pinned key is read even when discovery did not list it; "smc:" is dropped from the key. A
    // key the SMC does not have is looked up and gives nothing.
    rig.smcFake->setKey("TB1T", "flt ", FakeSMCUserClient::flt(32));
    rig.smcFake->clearExchanges();
    // TC0D is already in the quick list and is read only once. TZZZ shows up in no read exchange
    // and adds no sensor.
    const auto pinned = rig.sample(false, false, false, {"smc:TB0T", "smc:TB1T", "smc:TC0D", "smc:TZZZ"});
    EXPECT_EQ(rig.readKeys(), (std::vector<std::string>{"TC0D", "TC0E", "TC0F", "TC0P", "TG0D", "TB0T", "TB1T"}));
    EXPECT_EQ(pinned.thermal.sensors.size(), 7u);
    // TB1T at 32 sorts ahead of TB0T at 31 within the battery category, so it is at index 5 after
    // the five quick-sweep sensors.
    const auto& battery = pinned.thermal.sensors[5];
    EXPECT_EQ(battery,
              (ThermalSensorReading{"smc:TB1T", "TB1T", "Battery Cell 1", C::battery, ThermalSensorSource::smc, 32}));
    EXPECT_EQ(pinned.thermal.sensors[6].displayName, "Battery Main");
    // Mean of the two battery readings: (32 + 31) / 2.
    EXPECT_EQ(pinned.thermal.batteryCelsius, 31.5);
}

TEST(ThermalFanPowerReader, HIDIsAskedOnlyWhenNeeded) {
    struct Case {
        bool full;
        bool smcHasCPU;
        std::vector<std::string> pinned;
        bool asksHID;
    };
    // HID is skipped only for a quick sweep whose SMC has a CPU key and no "hid:" pin. A pinned
    // HID sensor, a missing SMC CPU key (only TG0P) or a full sweep each make it ask.
    const std::vector<Case> cases{
        {false, true, {}, false},
        {false, true, {"hid:PMU tdie1"}, true},
        {false, false, {}, true},
        {true, true, {}, true},
    };
    for (const auto& c : cases) {
        ThermalRig rig;
        rig.temperatures({{c.smcHasCPU ? "TC0P" : "TG0P", 50}});
        announceKeys(*rig.smcFake, 1);
        rig.hid({{"PMU tdie1", 45}});
        const auto s = rig.sample(c.full, false, false, c.pinned);
        EXPECT_EQ(rig.hidFake->copyCount(), c.asksHID ? 1 : 0) << c.full << c.smcHasCPU << c.pinned.size();
        // When HID is asked its single sensor joins the one SMC reading.
        EXPECT_EQ(s.thermal.sensors.size(), c.asksHID ? 2u : 1u);
    }
}

TEST(ThermalFanPowerReader, SortsByCategoryThenHottestAndAggregates) {
    ThermalRig rig;
    rig.temperatures({{"Tf01", 40},
                      {"Tm02", 50},
                      {"TaLP", 31},
                      {"Ts0P", 28},
                      {"TH0a", 36},
                      {"TX01", 70},
                      {"TG0P", 44},
                      {"TB0T", 4.9},
                      {"TB1T", 130},
                      {"TB2T", 129.9},
                      {"TW0P", 5}});
    // Twelve names including #KEY, matching the 11 + 1 that announceKeys sets below.
    rig.smcFake->setIndexedKeys(
        {"#KEY", "TB0T", "TB1T", "TB2T", "TG0P", "TH0a", "TaLP", "Tf01", "Tm02", "Ts0P", "TW0P", "TX01"});
    announceKeys(*rig.smcFake, 11);
    rig.smcFake->setKey("TX01", "flt ", FakeSMCUserClient::flt(70));
    rig.hid({{"SOC die", 50}, {"NAND", 38}});
    const auto t = rig.sample(true).thermal;

    // Discovery drops "TX01" (no temperature prefix) and the battery keys (outside 10 to 125 °C).
    EXPECT_EQ(sensorIDs(t), (std::vector<std::string>{"smc:TG0P", "smc:Tm02", "hid:SOC die", "smc:Tf01", "hid:NAND",
                                                      "smc:TH0a", "smc:TaLP", "smc:Ts0P"}));
    // No CPU readings: the CPU figures come from the SoC readings (SMC and HID alike).
    EXPECT_EQ(t.cpuAverageCelsius, (50.0 + 50.0 + 40.0) / 3);
    EXPECT_EQ(t.cpuPeakCelsius, 50.0);
    EXPECT_EQ(t.socAverageCelsius, t.cpuAverageCelsius);
    EXPECT_EQ(t.gpuAverageCelsius, 44.0);
    // SMC and HID storage readings are averaged: (38 + 36) / 2.
    EXPECT_EQ(t.ssdCelsius, 37.0);
    EXPECT_FALSE(t.batteryCelsius.has_value());
    // Ambient takes Ts0P's 28, not TaLP's 31.
    EXPECT_EQ(t.ambientCelsius, 28.0);
    EXPECT_TRUE(t.fans.empty());
}

TEST(ThermalFanPowerReader, ReadingsOutsideFiveTo130DegreesAreDropped) {
    ThermalRig rig;
    rig.temperatures({{"TC0P", 50}, {"TB0T", 4.9}, {"TB1T", 130}, {"TB2T", 129.9}, {"TW0P", 5}, {"Ts1P", 5.1}});
    // No keys are announced, so only the quick CPU key and these pins are read.
    const auto t =
        rig.sample(false, false, false, {"smc:TB0T", "smc:TB1T", "smc:TB2T", "smc:TW0P", "smc:Ts1P"}).thermal;
    // The kept range is strictly above 5 and strictly below 130: 4.9, 130 and 5 are dropped, while
    // 129.9 and 5.1 stay.
    EXPECT_EQ(sensorIDs(t), (std::vector<std::string>{"smc:TC0P", "smc:TB2T", "smc:Ts1P"}));
    // The value went through float encoding, hence the tolerance.
    EXPECT_NEAR(*t.batteryCelsius, 129.9, 1e-5);
}

TEST(ThermalFanPowerReader, CPUAndSoCAggregatesAndOtherReadingsStayOutOfThem) {
    ThermalRig rig;
    rig.hid({{"PMU tdie1", 40}, {"PMU tdie2", 50}, {"Misc", 90}});
    // With no SMC keys the quick sweep falls back to HID; the two PMU readings feed both the CPU
    // and SoC figures.
    const auto t = rig.sample(false).thermal;
    EXPECT_EQ(t.cpuAverageCelsius, 45.0);
    EXPECT_EQ(t.cpuPeakCelsius, 50.0);
    EXPECT_EQ(t.socAverageCelsius, 45.0);
    EXPECT_FALSE(t.gpuAverageCelsius || t.ssdCelsius || t.batteryCelsius || t.ambientCelsius);
    // "Misc" is the hottest at 90 °C but is in no category, so it sorts last and feeds no
    // aggregate.
    EXPECT_EQ(t.sensors.back().key, "Misc");

    // Equal temperatures keep their order: SMC before HID.
    ThermalRig tie;
    tie.temperatures({{"TC0P", 50}});
    announceKeys(*tie.smcFake, 1);
    tie.hid({{"CPU die", 50}});
    // The sort is stable on equal temperatures, so the SMC reading listed first keeps its place.
    EXPECT_EQ(sensorIDs(tie.sample(true).thermal), (std::vector<std::string>{"smc:TC0P", "hid:CPU die"}));
}

TEST(ThermalFanPowerReader, FanCountsNamesAndDefaults) {
    struct Case {
        std::optional<double> count;
        std::vector<std::string> names;
    };
    // The FNum count is rounded, so 0.4 gives no fans and 2.6 gives three, and capped at eight.
    // One fan is "System Fan", two are "Left Fan" and "Right Fan", and more are numbered.
    const std::vector<Case> cases{
        {std::nullopt, {}},
        {0, {}},
        {0.4, {}},
        {1, {"System Fan"}},
        {2, {"Left Fan", "Right Fan"}},
        {2.6, {"Fan 1", "Fan 2", "Fan 3"}},
        {12, {"Fan 1", "Fan 2", "Fan 3", "Fan 4", "Fan 5", "Fan 6", "Fan 7", "Fan 8"}},
    };
    for (const auto& c : cases) {
        ThermalRig rig;
        if (c.count) rig.smcFake->setKey("FNum", "flt ", FakeSMCUserClient::flt(static_cast<float>(*c.count)));
        std::vector<std::string> names;
        for (const auto& f : rig.sample(false, true).thermal.fans) names.push_back(f.name);
        EXPECT_EQ(names, c.names) << c.count.value_or(-1);
    }

    ThermalRig rig;
    // FNum also reads as an integer type, not only as a float.
    rig.smcFake->setKey("FNum", "ui8 ", {2});
    rig.smcFake->setKey("F0Ac", "fpe2", FakeSMCUserClient::fpe2(2400));
    rig.smcFake->setKey("F0Mn", "fpe2", FakeSMCUserClient::fpe2(1200));
    rig.smcFake->setKey("F1Ac", "flt ", FakeSMCUserClient::flt(-20));
    rig.smcFake->setKey("F1Mn", "flt ", FakeSMCUserClient::flt(-5));
    rig.smcFake->setKey("F1Mx", "flt ", FakeSMCUserClient::flt(0.5f));
    rig.smcFake->setKey("F1Tg", "flt ", FakeSMCUserClient::flt(-1));
    const auto fans = rig.sample(false, true).thermal.fans;
    EXPECT_EQ(fans,
              (std::vector<FanReading>{{0, 0, "Left Fan", 2400, 1200, 6000, 2400}, {1, 1, "Right Fan", 0, 0, 1, 0}}));
}

TEST(ThermalFanPowerReader, PowerKeysWithinZeroToBelow500Watts) {
    ThermalRig rig;
    rig.smcFake->setKey("PSTR", "flt ", FakeSMCUserClient::flt(612));
    rig.smcFake->setKey("PDTR", "flt ", FakeSMCUserClient::flt(499.5f));
    rig.smcFake->setKey("PHPC", "flt ", FakeSMCUserClient::flt(12.5f));
    rig.smcFake->setKey("PCPC", "flt ", FakeSMCUserClient::flt(0));
    rig.smcFake->setKey("PCPG", "flt ", FakeSMCUserClient::flt(-0.5f));
    rig.smcFake->setKey("PB0R", "flt ", FakeSMCUserClient::flt(500));
    // Kept power values lie in [0, 500): 612, -0.5 and 500 are dropped, 499.5 and 0 are kept.
    EXPECT_EQ(rig.sample(false, false, true).power,
              (PowerSnapshot{std::nullopt, 499.5, 12.5, 0.0, std::nullopt, std::nullopt}));

    // Reading again on the same rig picks up the new values; nothing from the first power read is
    // held over.
    rig.smcFake->setKey("PSTR", "flt ", FakeSMCUserClient::flt(35.25f));
    rig.smcFake->setKey("PB0R", "flt ", FakeSMCUserClient::flt(7.5));
    const auto power = rig.sample(false, false, true).power;
    EXPECT_EQ(power.systemTotalWatts, 35.25);
    EXPECT_EQ(power.batteryPowerWatts, 7.5);
}

TEST(ThermalFanPowerReader, FansAndPowerSwitchedOffAreNotRead) {
    ThermalRig rig;
    rig.smcFake->setKey("FNum", "ui8 ", {1});
    rig.smcFake->setKey("F0Ac", "fpe2", FakeSMCUserClient::fpe2(2400));
    rig.smcFake->setKey("PSTR", "flt ", FakeSMCUserClient::flt(20));
    rig.state->setState(2);
    const auto s = rig.sample(false, false, false);
    EXPECT_TRUE(s.thermal.fans.empty());
    EXPECT_EQ(s.power, PowerSnapshot{});
    // No fan ("F") or power ("P") key is read at all when both flags are off, not merely left out
    // of the result.
    for (const auto& key : rig.readKeys()) EXPECT_TRUE(key[0] != 'F' && key[0] != 'P') << key;
    EXPECT_EQ(s.thermal.systemState, SystemThermalState::serious);

    rig.state->setState(7);
    // A state value of 7 falls back to nominal.
    EXPECT_EQ(rig.sample(false).thermal.systemState, SystemThermalState::nominal);
}

TEST(ThermalFanPowerReader, NoSMCMeansHIDOnlyNoFansNoPower) {
    ThermalRig rig;
    // With the SMC unopenable, HID is the only source and the fan and power flags yield nothing.
    rig.smcFake->setOpenable(false);
    rig.hid({{"PMU tdie1", 48}});
    const auto s = rig.sample(false, true, true);
    EXPECT_EQ(sensorIDs(s.thermal), (std::vector<std::string>{"hid:PMU tdie1"}));
    EXPECT_TRUE(s.thermal.fans.empty());
    EXPECT_EQ(s.power, PowerSnapshot{});
}

}  // namespace
}  // namespace vexo
