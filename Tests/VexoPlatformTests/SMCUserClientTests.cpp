/*
 * Tests the SMC user-client protocol against a scripted fake, and against the Linux client that
 * builds its key table from a sysfs fixture tree. Each request is packed into a zeroed record:
 * key, data size, command, index and data bytes. It is sent through the key-data selector, and the
 * reply is unpacked into an Answer. read() chains a key-info exchange and a read-key exchange,
 * taking the size from the first reply. Tests that write files use a temporary TreeCopy, and
 * time-dependent tests pass a clock lambda that they advance by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Decoded reply of one exchange: kernel is the return of call(), result is the protocol's result
// byte, and bytes holds only the first size bytes of the reply's data area.
struct Answer {
    int kernel = 0;
    std::uint8_t result = 0;
    std::string key;
    std::string type;
    std::uint32_t size = 0;
    Bytes bytes;
};

// Stores v little-endian, for example 0x12345678 becomes 78 56 34 12 at offset..offset+3.
void put32(SMCUserClient::Record& r, std::size_t offset, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) r[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Inverse of put32: reassembles four little-endian bytes into one 32-bit value.
std::uint32_t get32(const SMCUserClient::Record& r, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(r[offset + i]) << (8 * i);
    return v;
}

/// One exchange of the key-data protocol, built byte by byte as the client does.
Answer exchange(SMCUserClient& smc, std::uint32_t connection, std::uint8_t command, const std::string& key,
                std::uint32_t size = 0, const Bytes& data = {}, std::uint32_t index = 0) {
    // Both records start zeroed, so every field the caller does not set reaches the client as
    // zero.
    SMCUserClient::Record in{}, out{};
    put32(in, SMCUserClient::kKeyOffset, VirtualSMC::packKey(key));
    put32(in, SMCUserClient::kDataSizeOffset, size);
    in[SMCUserClient::kCommandOffset] = command;
    put32(in, SMCUserClient::kData32Offset, index);
    std::copy(data.begin(), data.end(), in.begin() + SMCUserClient::kBytesOffset);
    Answer a;
    a.kernel = smc.call(connection, SMCUserClient::kKeyDataSelector, in, out);
    a.result = out[SMCUserClient::kResultOffset];
    a.key = VirtualSMC::unpackKey(get32(out, SMCUserClient::kKeyOffset));
    a.type = VirtualSMC::unpackKey(get32(out, SMCUserClient::kDataTypeOffset));
    a.size = get32(out, SMCUserClient::kDataSizeOffset);
    // The copy is bounded by the size the reply reports, so a refused request with size 0 yields
    // no bytes.
    a.bytes.assign(out.begin() + SMCUserClient::kBytesOffset, out.begin() + SMCUserClient::kBytesOffset + a.size);
    return a;
}

// The read size is never guessed: it comes from the key-info reply, and a failure at either step,
// in the kernel or in the result byte, gives nullopt.
std::optional<Bytes> read(SMCUserClient& smc, std::uint32_t c, const std::string& key) {
    const auto info = exchange(smc, c, SMCUserClient::kCommandKeyInfo, key);
    if (info.kernel != 0 || info.result != 0) return std::nullopt;
    const auto data = exchange(smc, c, SMCUserClient::kCommandReadKey, key, info.size);
    if (data.kernel != 0 || data.result != 0) return std::nullopt;
    return data.bytes;
}

// Little-endian IEEE float; the last byte is widened first so that shifting it by 24 cannot reach
// the sign bit of an int.
float flt(const Bytes& b) {
    const std::uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return std::bit_cast<float>(bits);
}

// Big-endian unsigned 16-bit value with two fraction bits, for example 0x3D40 = 15680, and 15680 /
// 4 = 3920 rpm.
double fpe2(const Bytes& b) {
    return ((b[0] << 8) | b[1]) / 4.0;
}

/// A writable copy of a fixture tree, removed at the end of the test.
struct TreeCopy {
    fs::path root;
    explicit TreeCopy(const std::string& name) {
        // The name joins the pid, the fixture name and a clock count, so two copies of the same
        // fixture in one test get separate roots.
        root =
            fs::temp_directory_path() / ("vexo-smc-" + std::to_string(::getpid()) + "-" + name + "-" +
                                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root);
        fs::copy(test::fixturePath(name), root, fs::copy_options::recursive);
    }
    ~TreeCopy() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root, ec);
    }
    // std::ofstream truncates by default, so the text replaces the file's whole content.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }
    std::string text(const std::string& relative) const {
        // A missing or unreadable file gives an empty string, and surrounding whitespace such as
        // the trailing newline is trimmed away.
        return std::string(SysRoot::trim(SysRoot(root).readText(relative).value_or("")));
    }
};

// MARK: - The protocol, through the scripted key table

TEST(VirtualSMCProtocol, AnswersTheFourCommandsAndRefusesWhatItMust) {
    FakeSMCUserClient smc;
    smc.setKey("TC0P", "sp78", FakeSMCUserClient::sp78(48.5));
    smc.setKey("F0Tg", "fpe2", FakeSMCUserClient::fpe2(1200));
    const auto c = smc.open().value();

    const auto info = exchange(smc, c, SMCUserClient::kCommandKeyInfo, "TC0P");
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.type, "sp78");
    EXPECT_EQ(info.size, 2u);
    EXPECT_EQ(read(smc, c, "TC0P"), (Bytes{0x30, 0x80}));

    // With two keys set, index 1 names TC0P and index 2 is past the end.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandKeyAtIndex, "", 0, {}, 1).key, "TC0P");
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandKeyAtIndex, "", 0, {}, 2).result, 0);

    // Unknown key, wrong size on read and on write, refused write.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandKeyInfo, "TX9Z").result, VirtualSMC::kResultKeyNotFound);
    // A read must ask for the key's own size (2 here), so asking for 4 is refused.
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandReadKey, "TC0P", 4).result, 0);
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Tg", 1, {7}).result, 0);
    // As the next lines show, the write that follows still succeeds and the one after it is
    // refused, leaving the stored bytes at 0x1F40 (2000 rpm).
    smc.refuseWriteAttempt("F0Tg", 2);
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Tg", 2, {0x1F, 0x40}).result, 0);
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Tg", 2, {0x00, 0x10}).result, 0);
    EXPECT_EQ(smc.bytes("F0Tg"), (Bytes{0x1F, 0x40}));

    // Other selectors and closed connections fail at the kernel level.
    SMCUserClient::Record in{}, out{};
    EXPECT_NE(smc.call(c, 3, in, out), SMCUserClient::kReturnSuccess);
    smc.close(c);
    // A closed connection number fails in the kernel return itself, before any result byte is
    // produced.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandKeyInfo, "TC0P").kernel, SMCUserClient::kReturnNotOpen);
    smc.setOpenable(false);
    EXPECT_FALSE(smc.open().has_value());
}

// MARK: - The Linux virtual SMC

TEST(LinuxSMCUserClient, LaptopTreePublishesTemperatureFanPowerAndChargeKeys) {
    LinuxSMCUserClient smc(test::fixturePath("thermal-laptop"));
    const auto c = smc.open();
    ASSERT_TRUE(c.has_value());
    // The list is in byte order, so "#KEY" sorts ahead of the letters; it holds 19 entries,
    // including #KEY itself.
    EXPECT_EQ(smc.keys(),
              (std::vector<std::string>{"#KEY", "BCLM", "F0Ac", "F0Md", "F0Mn", "F0Mx", "F0Tg", "FNum", "PCPC", "PCPG",
                                        "PHPC", "PSTR", "TB0T", "TC00", "TC01", "TC0D", "TH0a", "TH0b", "TW0P"}));

    // #KEY holds the key count as four big-endian bytes: 19.
    EXPECT_EQ(read(smc, *c, "#KEY"), (Bytes{0, 0, 0, 19}));
    EXPECT_FLOAT_EQ(flt(*read(smc, *c, "TC0D")), 52.0f);
    EXPECT_FLOAT_EQ(flt(*read(smc, *c, "TH0a")), 38.85f);
    EXPECT_FLOAT_EQ(flt(*read(smc, *c, "TB0T")), 30.1f);
    EXPECT_EQ(read(smc, *c, "FNum"), (Bytes{1}));
    EXPECT_EQ(fpe2(*read(smc, *c, "F0Ac")), 2400);
    EXPECT_EQ(fpe2(*read(smc, *c, "F0Mn")), 1200);
    EXPECT_EQ(fpe2(*read(smc, *c, "F0Mx")), 4900);
    EXPECT_EQ(fpe2(*read(smc, *c, "F0Tg")), 2400);  // automatic: the fan's own speed
    EXPECT_EQ(read(smc, *c, "F0Md"), (Bytes{0}));
    EXPECT_EQ(read(smc, *c, "BCLM"), (Bytes{80}));
    // Four-character types are padded with a space, so ui8 reads as "ui8 ".
    EXPECT_EQ(exchange(smc, *c, SMCUserClient::kCommandKeyInfo, "BCLM").type, "ui8 ");

    // The key list can be walked by index, in the order of the table.
    EXPECT_EQ(exchange(smc, *c, SMCUserClient::kCommandKeyAtIndex, "", 0, {}, 13).key, "TC00");
    EXPECT_NE(exchange(smc, *c, SMCUserClient::kCommandKeyAtIndex, "", 0, {}, 19).result, 0);
}

TEST(LinuxSMCUserClient, DesktopTreeHasTemperaturesOnly) {
    LinuxSMCUserClient smc(test::fixturePath("thermal-desktop"));
    ASSERT_TRUE(smc.open().has_value());
    EXPECT_EQ(smc.keys(), (std::vector<std::string>{"#KEY", "TC0E", "TCc1", "TG0D", "TG0M", "TG0P", "TH0a"}));
}

TEST(LinuxSMCUserClient, MachineWithoutSourcesHasNoSMCAndLooksAgainOnlyAfterTenSeconds) {
    const auto root = fs::temp_directory_path() / ("vexo-nosmc-" + std::to_string(::getpid()));
    fs::create_directories(root / "sys/class/hwmon");
    // The lambda captures now by reference, so each later change to now moves the client's clock.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    LinuxSMCUserClient smc(root, [&] { return now; });
    EXPECT_FALSE(smc.open().has_value());

    // A sensor appears: the next look finds it, but not before ten seconds have passed.
    fs::create_directories(root / "sys/class/hwmon/hwmon0");
    std::ofstream(root / "sys/class/hwmon/hwmon0/name") << "coretemp\n";
    std::ofstream(root / "sys/class/hwmon/hwmon0/temp1_label") << "Package id 0\n";
    std::ofstream(root / "sys/class/hwmon/hwmon0/temp1_input") << "47000\n";
    // Nine seconds after the failed look, the new sensor is still not seen; at eleven seconds it
    // is.
    now += std::chrono::seconds(9);
    EXPECT_FALSE(smc.open().has_value());
    now += std::chrono::seconds(2);
    EXPECT_TRUE(smc.open().has_value());
    // The coretemp "Package id 0" input becomes TC0D, the same key the inventory tests assign.
    EXPECT_EQ(smc.keys(), (std::vector<std::string>{"#KEY", "TC0D"}));
    fs::remove_all(root);
}

TEST(LinuxSMCUserClient, PowerKeysAreMeanWattsBetweenReadsWithCounterWrap) {
    TreeCopy tree("thermal-laptop");
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    LinuxSMCUserClient smc(tree.root, [&] { return now; });
    const auto c = smc.open().value();

    // The first read has nothing to compare with.
    EXPECT_FALSE(read(smc, c, "PHPC").has_value());

    // The fixture counter starts 12 J lower; over 2 s that gives the 6 W checked next.
    tree.write("sys/class/powercap/intel-rapl:0/energy_uj", "13000000");  // +12 J
    now += std::chrono::seconds(2);
    EXPECT_FLOAT_EQ(flt(*read(smc, c, "PHPC")), 6.0f);

    // A read right after repeats the figure instead of dividing by almost nothing.
    now += std::chrono::milliseconds(10);
    EXPECT_FLOAT_EQ(flt(*read(smc, c, "PHPC")), 6.0f);

    // The counter wraps at max_energy_range_uj.
    tree.write("sys/class/powercap/intel-rapl:0/energy_uj", "2000000");
    now += std::chrono::seconds(1);
    // The counter wraps at max_energy_range_uj, so the delta is range - 13000000 + 2000000 µJ. It
    // is divided by 1e6 to get joules and by 1.01 s, counted from the read at 2 s, because the
    // repeated 10 ms read did not restart the interval.
    const double expected = (262143328850.0 - 13000000.0 + 2000000.0) / 1e6 / 1.01;
    EXPECT_NEAR(flt(*read(smc, c, "PHPC")), expected, expected * 1e-6);

    // Without read access to the counters (RAPL is root-only on current kernels) there are no keys.
    TreeCopy locked("thermal-laptop");
    // energy_uj is removed from every RAPL zone in the fixture; open() still succeeds because the
    // temperature keys remain.
    for (auto zone : {"intel-rapl:0", "intel-rapl:0:0", "intel-rapl:0:1", "intel-rapl:1"}) {
        fs::remove(locked.root / "sys/class/powercap" / zone / "energy_uj");
    }
    LinuxSMCUserClient noPower(locked.root);
    ASSERT_TRUE(noPower.open().has_value());
    // Every power key begins with P, so no key may start with it here.
    for (const auto& key : noPower.keys()) EXPECT_NE(key[0], 'P') << key;
}

TEST(LinuxSMCUserClient, FanAndChargeWritesGoToSysfs) {
    TreeCopy tree("thermal-laptop");
    LinuxSMCUserClient smc(tree.root);
    const auto c = smc.open().value();
    const std::string fan = "sys/class/hwmon/hwmon3/";

    // Forced mode and a target speed: manual pwm scaled by the maximum.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Md", 1, {1}).result, 0);
    // Forced mode writes 1 to pwm1_enable, which is manual control.
    EXPECT_EQ(tree.text(fan + "pwm1_enable"), "1");
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Tg", 2, {0x3D, 0x40}).result, 0);  // 3920 rpm
    // 3920 / 4900 * 255 = 204, the target scaled by F0Mx onto the 0..255 pwm range.
    EXPECT_EQ(tree.text(fan + "pwm1"), "204");
    EXPECT_EQ(read(smc, c, "F0Md"), (Bytes{1}));
    // Reading back reverses the scaling, 204 / 255 * 4900 = 3920, within one fpe2 step of 0.25
    // rpm.
    EXPECT_NEAR(fpe2(*read(smc, c, "F0Tg")), 204.0 / 255.0 * 4900, 0.25);

    // Automatic control returns to the driver's own automatic mode; unknown modes are refused.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Md", 1, {0}).result, 0);
    // Mode 0 writes 2, and mode 3 has no mapping, so it is refused.
    EXPECT_EQ(tree.text(fan + "pwm1_enable"), "2");
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Md", 1, {3}).result, 0);

    // Charge limit; read-only keys refuse writes.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "BCLM", 1, {60}).result, 0);
    EXPECT_EQ(tree.text("sys/class/power_supply/BAT0/charge_control_end_threshold"), "60");
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandWriteKey, "TC0D", 4, {0, 0, 0, 0}).result, 0);
    EXPECT_NE(exchange(smc, c, SMCUserClient::kCommandWriteKey, "FNum", 1, {2}).result, 0);
}

TEST(LinuxSMCUserClient, ChargeBehaviourIsTheInhibitRegisterAndATargetFileIsUsedAsIs) {
    TreeCopy tree("thermal-laptop");
    // The bracketed word is the current choice, so CHTE reads 0 for auto.
    tree.write("sys/class/power_supply/BAT0/charge_behaviour", "[auto] inhibit-charge force-discharge\n");
    tree.write("sys/class/hwmon/hwmon3/fan1_target", "2400\n");
    LinuxSMCUserClient smc(tree.root);
    const auto c = smc.open().value();
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandKeyInfo, "CHTE").type, "ui32");
    EXPECT_EQ(read(smc, c, "CHTE"), (Bytes{0, 0, 0, 0}));

    // Value 1 writes the bare word inhibit-charge, and 0 writes auto.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "CHTE", 4, {1, 0, 0, 0}).result, 0);
    EXPECT_EQ(tree.text("sys/class/power_supply/BAT0/charge_behaviour"), "inhibit-charge");
    // The test rewrites the file with brackets, as a reading from the driver would show, so that
    // the read-back parses the selected word.
    tree.write("sys/class/power_supply/BAT0/charge_behaviour", "auto [inhibit-charge] force-discharge\n");
    EXPECT_EQ(read(smc, c, "CHTE"), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "CHTE", 4, {0, 0, 0, 0}).result, 0);
    EXPECT_EQ(tree.text("sys/class/power_supply/BAT0/charge_behaviour"), "auto");

    // With fan1_target present, the rpm goes there unscaled. pwm1 reads 128, not the 156 that
    // scaling 3000 by 4900 would give.
    EXPECT_EQ(exchange(smc, c, SMCUserClient::kCommandWriteKey, "F0Tg", 2, {0x2E, 0xE0}).result, 0);  // 3000 rpm
    EXPECT_EQ(tree.text("sys/class/hwmon/hwmon3/fan1_target"), "3000");
    EXPECT_EQ(tree.text("sys/class/hwmon/hwmon3/pwm1"), "128");
}

}  // namespace
}  // namespace vexo::platform
