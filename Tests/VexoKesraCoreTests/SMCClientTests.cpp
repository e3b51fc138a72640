/*
 * Exercises SMCClient against FakeSMCUserClient. The fake holds keys with a type and bytes, can
 * refuse opening, reads or writes, and records every exchange and every accepted write. The tests
 * cover the packing of key codes and the 80-byte record layout. They also cover per-type decoding
 * and encoding with exact byte counts, and the caching of key information. Further tests cover
 * reopening a closed client, temperature-key discovery with its fallback, and fan-forcing
 * sequences with their rollback. The last group covers detection of the charge-control family, its
 * writes and paused state, and cell voltages.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"

namespace vexo {
namespace {

using platform::FakeSMCUserClient;
using Bytes = std::vector<std::uint8_t>;

// The client is created on first use, so a test can set keys and the fake's behaviour before the
// client opens its connection. The fake is shared, so it stays inspectable afterwards.
struct SMCRig {
    std::shared_ptr<FakeSMCUserClient> fake = std::make_shared<FakeSMCUserClient>();
    std::unique_ptr<SMCClient> client;

    SMCClient& smc() {
        if (!client) client = std::make_unique<SMCClient>(fake);
        return *client;
    }
    // Counts the recorded exchanges with one command code. It is used to show that a refusal sent
    // no write and to count look-ups.
    std::size_t sent(std::uint8_t command) const {
        std::size_t n = 0;
        for (const auto& e : fake->exchanges()) n += e.command == command;
        return n;
    }
    // Lists, in order, the keys of the writes the fake accepted. Refused writes are not included.
    std::vector<std::string> writtenKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, bytes] : fake->acceptedWrites()) keys.push_back(key);
        return keys;
    }
};

// These are the command codes the client sends, matched against the command field of the fake's
// recorded exchanges.
constexpr std::uint8_t kRead = platform::SMCUserClient::kCommandReadKey;
constexpr std::uint8_t kWrite = platform::SMCUserClient::kCommandWriteKey;
constexpr std::uint8_t kAtIndex = platform::SMCUserClient::kCommandKeyAtIndex;
constexpr std::uint8_t kInfo = platform::SMCUserClient::kCommandKeyInfo;

// MARK: - Key codes and records

TEST(SMCClient, KeyCodesAndTheRecordLayout) {
    EXPECT_EQ(SMCClient::fourCC("TC0P"), 0x54433050u);
    EXPECT_EQ(SMCClient::fourCC("ab"), 0x6162u);
    EXPECT_EQ(SMCClient::fourCC("FS! extra"), SMCClient::fourCC("FS! "));
    EXPECT_EQ(SMCClient::fromFourCC(0x54433050u), "TC0P");
    EXPECT_EQ(SMCClient::fromFourCC(0x54C33050u), "????");

    // Distinct values in each field make every field's offset in the encoded record checkable.
    SMCClient::SMCKeyData request;
    request.key = SMCClient::fourCC("TC0P");
    request.dataSize = 2;
    request.dataType = SMCClient::fourCC("sp78");
    request.data8 = 8;
    request.data32 = 0x01020304;
    request.bytes[0] = 0xAB;
    const auto r = request.encode();
    EXPECT_EQ(r.size(), 80u);
    // The expected bytes are in little-endian order: the key occupies offsets 0–3, dataSize 28–31,
    // and dataType starts at 32 with its lowest byte first. data8 is at 42, data32 at 44–47 and
    // the data bytes from 48. Decoding then re-encoding must reproduce all 80 bytes.
    EXPECT_EQ((Bytes{r[0], r[1], r[2], r[3]}), (Bytes{0x50, 0x30, 0x43, 0x54}));  // native order
    EXPECT_EQ((Bytes{r[28], r[29], r[30], r[31]}), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(r[32], 0x38);  // "8" of "sp78", least significant first
    EXPECT_EQ(r[42], 8);
    EXPECT_EQ((Bytes{r[44], r[45], r[46], r[47]}), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(r[48], 0xAB);
    EXPECT_EQ(SMCClient::SMCKeyData::decode(r).encode(), r);
}

// MARK: - Codecs

TEST(SMCClient, DecodesEachTypeOnlyWithItsByteCount) {
    // Each case stores KEY0 with a type and raw bytes. An expected nullopt means readDouble must
    // return nothing.
    struct Case {
        const char* type;
        Bytes bytes;
        std::optional<double> expected;
    };
    // sp78 is signed 8.8 fixed point read big-endian: 0x3080 gives 48 + 128/256 = 48.5 and 0xFF00
    // gives −1. fpe2 has two fraction bits: 0x1F40 = 8000 / 4 = 2000. ui32 0x00010002 is 65538 and
    // si16 0xFFFE is −2. A wrong byte count gives nothing even when a prefix would decode, and so
    // do a non-finite float and the ch8* type.
    const std::vector<Case> cases{
        {"sp78", {0xFF, 0x00}, -1.0},
        {"sp78", {0x30, 0x80}, 48.5},
        {"sp78", {0x30, 0x80, 0x00}, std::nullopt},
        {"fpe2", {0x1F, 0x40}, 2000.0},
        {"flt ", FakeSMCUserClient::flt(42.25f), 42.25},
        {"flt ", FakeSMCUserClient::flt(std::numeric_limits<float>::quiet_NaN()), std::nullopt},
        {"flt ", FakeSMCUserClient::flt(std::numeric_limits<float>::infinity()), std::nullopt},
        {"flt ", {0x00, 0x00}, std::nullopt},
        {"ui8 ", {200}, 200.0},
        {"ui16", {0x12, 0x34}, 4660.0},
        {"ui32", {0x00, 0x01, 0x00, 0x02}, 65538.0},
        {"si16", {0xFF, 0xFE}, -2.0},
        {"ui16", {0x12}, std::nullopt},
        {"ch8*", {0x41, 0x42}, std::nullopt},
    };
    for (const auto& c : cases) {
        SMCRig rig;
        rig.fake->setKey("KEY0", c.type, c.bytes);
        EXPECT_EQ(rig.smc().readDouble("KEY0"), c.expected) << c.type << " with " << c.bytes.size() << " bytes";
    }
}

TEST(SMCClient, EncodesByTypeAndRefusesTheRest) {
    struct Case {
        const char* type;
        std::size_t size;
        double value;
        std::optional<Bytes> written;  // absent: refused
    };
    // fpe2 keeps whole quarters: 2000.4 × 4 = 8001.6 → 8001 = 0x1F41. It tops out at 0xFFFC for
    // 20000, NaN and +∞, and negative values or −∞ give 0. ui8 and ui16 clamp to their range and
    // round, so 2.5 → 3 and 1.5 → 2. Yet ui8 refuses NaN and ui16 refuses −∞. sp78, si16 and ui32
    // are never written, and neither is an fpe2 key of the wrong size.
    const std::vector<Case> cases{
        {"fpe2", 2, 2000.4, Bytes{0x1F, 0x41}},
        {"fpe2", 2, 20000, Bytes{0xFF, 0xFC}},
        {"fpe2", 2, -5, Bytes{0x00, 0x00}},
        {"fpe2", 2, test::kNaN, Bytes{0xFF, 0xFC}},
        {"fpe2", 2, test::kInf, Bytes{0xFF, 0xFC}},
        {"fpe2", 2, -test::kInf, Bytes{0x00, 0x00}},
        {"ui8 ", 1, 300, Bytes{0xFF}},
        {"ui8 ", 1, 2.5, Bytes{0x03}},
        {"ui8 ", 1, -4, Bytes{0x00}},
        {"ui8 ", 1, test::kNaN, std::nullopt},
        {"ui16", 2, 70000, Bytes{0xFF, 0xFF}},
        {"ui16", 2, 1.5, Bytes{0x00, 0x02}},
        {"ui16", 2, -test::kInf, std::nullopt},
        {"flt ", 4, 1.5, FakeSMCUserClient::flt(1.5f)},
        {"sp78", 2, 40, std::nullopt},
        {"si16", 2, 40, std::nullopt},
        {"ui32", 4, 40, std::nullopt},
        {"fpe2", 4, 40, std::nullopt},
    };
    for (const auto& c : cases) {
        SMCRig rig;
        rig.fake->setKey("KEY0", c.type, Bytes(c.size, 0));
        const bool ok = rig.smc().writeDouble("KEY0", c.value);
        EXPECT_EQ(ok, c.written.has_value()) << c.type << " " << c.value;
        if (c.written) {
            EXPECT_EQ(rig.fake->bytes("KEY0"), c.written) << c.type << " " << c.value;
        } else {
            // A refused value must be caught before any write exchange is sent.
            EXPECT_EQ(rig.sent(kWrite), 0u) << c.type << " " << c.value;
        }
    }

    // A "flt " key takes a NaN narrowed as it is.
    SMCRig rig;
    // Reassembling the four written bytes little-endian gives a float that must still be a NaN.
    rig.fake->setKey("KEY0", "flt ", Bytes(4, 0));
    EXPECT_TRUE(rig.smc().writeDouble("KEY0", test::kNaN));
    const auto b = rig.fake->bytes("KEY0").value();
    EXPECT_TRUE(
        std::isnan(std::bit_cast<float>(static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24))));

    // Once the key's type is known, an sp78 write costs no exchange at all.
    SMCRig cached;
    // The read caches the key's type, so the sp78 refusal that follows needs no key-info or write
    // exchange.
    cached.fake->setKey("TC0P", "sp78", {0x30, 0x00});
    ASSERT_TRUE(cached.smc().readDouble("TC0P"));
    cached.fake->clearExchanges();
    EXPECT_FALSE(cached.smc().writeDouble("TC0P", 40));
    EXPECT_EQ(cached.fake->exchangeCount(), 0u);
}

// MARK: - Key information cache, availability, refusals

TEST(SMCClient, KnownKeysAreLookedUpOnceUnknownKeysEveryTime) {
    // Three reads of a known key cost one info look-up, and three reads of an unknown key cost
    // three, giving 1 + 3. Reads are sent only for the key that exists.
    SMCRig rig;
    rig.fake->setKey("TC0P", "sp78", {0x30, 0x00});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.smc().readDouble("TC0P"), 48.0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.smc().readDouble("TX0Z").has_value());
    EXPECT_EQ(rig.sent(kInfo), 1u + 3u);
    EXPECT_EQ(rig.sent(kRead), 3u);

    // A key that appears later is found: failed look-ups are not remembered.
    rig.fake->setKey("TX0Z", "ui8 ", {7});
    // The key added after the failed look-ups is found, which shows misses are not cached.
    EXPECT_EQ(rig.smc().readDouble("TX0Z"), 7.0);
}

TEST(SMCClient, ClosedClientKeepsTryingToOpenButDiscoversOnlyOnce) {
    // While the fake refuses to open, each call tries to open again: creation, isAvailable, the
    // read and discovery make 4 attempts.
    SMCRig rig;
    rig.fake->setOpenable(false);
    rig.fake->setKey("TC0P", "sp78", {0x30, 0x00});
    EXPECT_FALSE(rig.smc().isAvailable());
    EXPECT_FALSE(rig.smc().readDouble("TC0P").has_value());
    EXPECT_TRUE(rig.smc().discoveredTemperatureKeys().empty());
    EXPECT_EQ(rig.fake->openCount(), 4);  // creation, isAvailable, the read, discovery

    rig.fake->setOpenable(true);
    // Discovery has already run once, so it stays empty after the connection opens. Plain reads
    // and isAvailable work from then on.
    EXPECT_TRUE(rig.smc().discoveredTemperatureKeys().empty());
    EXPECT_EQ(rig.smc().readDouble("TC0P"), 48.0);
    EXPECT_TRUE(rig.smc().isAvailable());

    // Destroying the client closes the connection exactly once.
    rig.client.reset();
    EXPECT_EQ(rig.fake->closeCount(), 1);
}

TEST(SMCClient, RefusedWritesReportFalseAndChangeNothing) {
    // A refused write returns false and leaves the stored bytes as they were, so a later read
    // still gives 1200.
    SMCRig rig;
    rig.fake->setKey("F0Tg", "fpe2", FakeSMCUserClient::fpe2(1200));
    rig.fake->refuseWrites("F0Tg");
    EXPECT_FALSE(rig.smc().writeDouble("F0Tg", 3000));
    EXPECT_EQ(rig.fake->bytes("F0Tg"), FakeSMCUserClient::fpe2(1200));
    EXPECT_EQ(rig.smc().readDouble("F0Tg"), 1200.0);
}

// MARK: - Temperature-key discovery

TEST(SMCClient, DiscoveryFiltersTheEnumerationByPrefixAndPlausibleValue) {
    // The keys kept are those that pass the prefix filter and whose value lies above 10 and below
    // 125. TC0D at 10 and TG0D at 125 fall out, while TH0a at 10.5 and TM0P at 124.9 stay. TX00 at
    // 40 is dropped by the prefix filter. The result is sorted and without duplicates.
    SMCRig rig;
    const std::vector<std::pair<std::string, double>> keys{
        {"TC0P", 45},  {"Tp01", 60}, {"TH0a", 10.5}, {"TC0D", 10},
        {"TG0D", 125}, {"TX00", 40}, {"Ab12", 40},   {"TM0P", 124.9},
    };
    for (const auto& [key, value] : keys)
        rig.fake->setKey(key, "flt ", FakeSMCUserClient::flt(static_cast<float>(value)));
    rig.fake->setKey("#KEY", "ui32", FakeSMCUserClient::ui32(12));
    // The enumeration lists "TC0P" twice; index 9 does not answer.
    rig.fake->setIndexedKeys(
        {"#KEY", "Ab12", "TC0D", "TC0P", "TG0D", "TH0a", "TM0P", "TX00", "Tp01", "", "TC0P", "Tp0"});
    rig.fake->refuseReads("Tp0");

    EXPECT_EQ(rig.smc().discoveredTemperatureKeys(), (std::vector<std::string>{"TC0P", "TH0a", "TM0P", "Tp01"}));
    EXPECT_EQ(rig.sent(kAtIndex), 12u);

    // Fixed for the client's lifetime.
    rig.fake->setKey("Tp05", "flt ", FakeSMCUserClient::flt(50));
    rig.fake->clearExchanges();
    EXPECT_EQ(rig.smc().discoveredTemperatureKeys().size(), 4u);
    EXPECT_EQ(rig.fake->exchangeCount(), 0u);
}

// #KEY announces 7000 keys, but enumeration stops after 6000 indices (0…5999): TC0P at 5999 is
// found and TC0D at 6000 is not.
TEST(SMCClient, DiscoveryVisitsAtMost6000Indices) {
    SMCRig rig;
    rig.fake->setKey("#KEY", "ui32", FakeSMCUserClient::ui32(7000));
    std::vector<std::string> list(7000, "zzzz");
    list[5999] = "TC0P";
    list[6000] = "TC0D";
    rig.fake->setIndexedKeys(list);
    rig.fake->setKey("TC0P", "sp78", FakeSMCUserClient::sp78(50));
    rig.fake->setKey("TC0D", "sp78", FakeSMCUserClient::sp78(50));

    EXPECT_EQ(rig.smc().discoveredTemperatureKeys(), (std::vector<std::string>{"TC0P"}));
    std::uint32_t highest = 0;
    std::size_t visited = 0;
    for (const auto& e : rig.fake->exchanges()) {
        if (e.command != kAtIndex) continue;
        ++visited;
        highest = std::max(highest, e.index);
    }
    EXPECT_EQ(visited, 6000u);
    EXPECT_EQ(highest, 5999u);
}

// Both a missing #KEY and an enumeration without temperature keys fall back to a fixed list. Its
// hits are filtered by the same value range: TB0T at 130 and Ts0P at 9 drop out and TZ0Q is not on
// the list. The hits are sorted by byte, so "TC0D" comes before "Tp01".
TEST(SMCClient, DiscoveryFallsBackToTheKnownKeysSorted) {
    // No "#KEY" at all, and an enumeration without any temperature key: both use the fallback list.
    for (bool announce : {false, true}) {
        SMCRig rig;
        if (announce) {
            rig.fake->setKey("#KEY", "ui32", FakeSMCUserClient::ui32(2));
            rig.fake->setIndexedKeys({"FNum", "#KEY"});
        }
        rig.fake->setKey("Tp01", "flt ", FakeSMCUserClient::flt(50));
        rig.fake->setKey("TC0D", "sp78", FakeSMCUserClient::sp78(60));
        rig.fake->setKey("TB0T", "sp78", FakeSMCUserClient::sp78(130));
        rig.fake->setKey("Ts0P", "sp78", FakeSMCUserClient::sp78(9));
        rig.fake->setKey("TZ0Q", "sp78", FakeSMCUserClient::sp78(40));  // not on the list
        EXPECT_EQ(rig.smc().discoveredTemperatureKeys(), (std::vector<std::string>{"TC0D", "Tp01"})) << announce;
    }
}

// MARK: - Fans

TEST(SMCClientFans, OutOfRangeIndexOrNonFiniteSpeedWritesNothing) {
    // Indices 8 and −1 are out of range, even for a return to automatic. NaN and ±∞ speeds are
    // refused. None of these may send a write.
    for (auto [index, rpm] : std::vector<std::pair<int, std::optional<double>>>{
             {8, 2000}, {-1, 2000}, {8, std::nullopt}, {0, test::kNaN}, {0, test::kInf}, {0, -test::kInf}}) {
        SMCRig rig;
        rig.fake->setKey("Ftst", "ui8 ", {0});
        rig.fake->setKey("F0Md", "ui8 ", {0});
        rig.fake->setKey("F0Tg", "fpe2", {0, 0});
        EXPECT_FALSE(rig.smc().setFanTarget(index, rpm)) << index;
        EXPECT_EQ(rig.sent(kWrite), 0u) << index;
    }
}

// Forcing writes three keys in order: the test flag Ftst = 1, the mode F0Md = 1, then the target.
// 900 is raised to the fan's readable minimum of 1200. With no maximum key, 9000 is cut to 6500.
TEST(SMCClientFans, ForcedSpeedIsClampedToTheFansLimits) {
    SMCRig rig;
    rig.fake->setKey("Ftst", "ui8 ", {0});
    rig.fake->setKey("F0Md", "ui8 ", {0});
    rig.fake->setKey("F0Tg", "fpe2", {0, 0});
    rig.fake->setKey("F0Mn", "fpe2", FakeSMCUserClient::fpe2(1200));
    EXPECT_TRUE(rig.smc().setFanTarget(0, 900));
    EXPECT_EQ(rig.writtenKeys(), (std::vector<std::string>{"Ftst", "F0Md", "F0Tg"}));
    EXPECT_EQ(rig.fake->bytes("Ftst"), Bytes{1});
    EXPECT_EQ(rig.fake->bytes("F0Md"), Bytes{1});
    EXPECT_EQ(rig.fake->bytes("F0Tg"), FakeSMCUserClient::fpe2(1200));

    EXPECT_TRUE(rig.smc().setFanTarget(0, 9000));  // maximum unreadable: 6500
    EXPECT_EQ(rig.fake->bytes("F0Tg"), FakeSMCUserClient::fpe2(6500));

    // For fan 1 the minimum key is missing, so 300 is raised to 1200, and the readable maximum of
    // 5000 caps 5400.
    rig.fake->removeKey("F0Mn");
    rig.fake->setKey("F1Md", "ui8 ", {0});
    rig.fake->setKey("F1Tg", "fpe2", {0, 0});
    rig.fake->setKey("F1Mx", "fpe2", FakeSMCUserClient::fpe2(5000));
    EXPECT_TRUE(rig.smc().setFanTarget(1, 300));  // minimum unreadable: 1200
    EXPECT_EQ(rig.fake->bytes("F1Tg"), FakeSMCUserClient::fpe2(1200));
    EXPECT_TRUE(rig.smc().setFanTarget(1, 5400));
    EXPECT_EQ(rig.fake->bytes("F1Tg"), FakeSMCUserClient::fpe2(5000));
}

// Fan 1 has no mode key, so forcing sets bit 1 of the FS! mask (0x0001 | 0x0002 = 0x0003).
// Returning to automatic clears that bit and leaves bit 0 as it was.
TEST(SMCClientFans, WithoutAModeKeyTheForcedMaskIsUsed) {
    SMCRig rig;
    rig.fake->setKey("Ftst", "ui8 ", {0});
    rig.fake->setKey("FS! ", "ui16", FakeSMCUserClient::ui16(0x0001));
    rig.fake->setKey("F1Tg", "fpe2", {0, 0});
    EXPECT_TRUE(rig.smc().setFanTarget(1, 2000));
    EXPECT_EQ(rig.fake->bytes("FS! "), FakeSMCUserClient::ui16(0x0003));
    EXPECT_TRUE(rig.smc().setFanTarget(1, std::nullopt));
    EXPECT_EQ(rig.fake->bytes("FS! "), FakeSMCUserClient::ui16(0x0001));
    EXPECT_EQ(rig.fake->bytes("Ftst"), Bytes{0});

    // Neither a mode key nor a mask: automatic cannot be set; forcing still writes the target.
    SMCRig bare;
    bare.fake->setKey("F0Tg", "fpe2", {0, 0});
    EXPECT_FALSE(bare.smc().setFanTarget(0, std::nullopt));
    EXPECT_TRUE(bare.smc().setFanTarget(0, 2000));
}

// Returning to automatic clears the test flag even though the mode write is refused, and the call
// still reports false.
TEST(SMCClientFans, AutomaticModeClearsTheTestFlagEvenWhenTheModeWriteFails) {
    SMCRig rig;
    rig.fake->setKey("Ftst", "ui8 ", {1});
    rig.fake->setKey("F0Md", "ui8 ", {1});
    rig.fake->refuseWrites("F0Md");
    EXPECT_FALSE(rig.smc().setFanTarget(0, std::nullopt));
    EXPECT_EQ(rig.fake->bytes("Ftst"), Bytes{0});
}

// A forcing sequence that fails part-way writes the mode and the test flag back to 0 so the fan is
// not left forced without a target.
TEST(SMCClientFans, AForcedSequenceThatFailsPartWayHandsTheFanBackToAutomatic) {
    // Mode write refused.
    {
        SMCRig rig;
        rig.fake->setKey("Ftst", "ui8 ", {0});
        rig.fake->setKey("F0Md", "ui8 ", {0});
        rig.fake->setKey("F0Tg", "fpe2", {0, 0});
        // The fake refuses one mode write attempt. The write of 1 fails, the rollback write of 0
        // is accepted, and the target is never written.
        rig.fake->refuseWriteAttempt("F0Md", 1);
        EXPECT_FALSE(rig.smc().setFanTarget(0, 3000));
        EXPECT_EQ(rig.writtenKeys(), (std::vector<std::string>{"Ftst", "F0Md", "Ftst"}));
        EXPECT_EQ(rig.fake->bytes("F0Md"), Bytes{0});
        EXPECT_EQ(rig.fake->bytes("Ftst"), Bytes{0});
        EXPECT_EQ(rig.fake->bytes("F0Tg"), (Bytes{0, 0}));
    }
    // Target write refused after the fan was forced.
    {
        SMCRig rig;
        rig.fake->setKey("Ftst", "ui8 ", {0});
        rig.fake->setKey("F0Md", "ui8 ", {0});
        rig.fake->setKey("F0Tg", "fpe2", {0, 0});
        rig.fake->refuseWrites("F0Tg");
        // Here the mode is forced before the target write fails, so the rollback writes F0Md = 0
        // and then Ftst = 0.
        EXPECT_FALSE(rig.smc().setFanTarget(0, 3000));
        EXPECT_EQ(rig.writtenKeys(), (std::vector<std::string>{"Ftst", "F0Md", "F0Md", "Ftst"}));
        EXPECT_EQ(rig.fake->bytes("F0Md"), Bytes{0});
        EXPECT_EQ(rig.fake->bytes("Ftst"), Bytes{0});
    }
    // Mask path: the target write fails, the fan's bit is cleared again.
    {
        SMCRig rig;
        rig.fake->setKey("FS! ", "ui16", FakeSMCUserClient::ui16(0x0004));
        rig.fake->setKey("F0Tg", "fpe2", {0, 0});
        rig.fake->refuseWrites("F0Tg");
        EXPECT_FALSE(rig.smc().setFanTarget(0, 3000));
        // The mask ends where it started: the forced fan's bit is cleared again and the other set
        // bit is kept.
        EXPECT_EQ(rig.fake->bytes("FS! "), FakeSMCUserClient::ui16(0x0004));
    }
}

// MARK: - Charge control

TEST(SMCClientCharge, TheFirstRegisterFamilyFoundDecides) {
    using C = ChargeControlCapability;
    // The first family present wins, in this order: CHTE, then the CH0B family (CH0C alone is
    // enough), then BCLM, then CHIE. With none of them the result is coachOnly. CHTE is given 4
    // bytes to match its later writes.
    const std::vector<std::pair<std::vector<std::string>, C>> cases{
        {{"CHTE", "CH0B", "BCLM", "CHIE"}, C::smcChargeInhibitCHTE},
        {{"CH0C", "BCLM"}, C::smcChargeInhibitCH0B},
        {{"BCLM", "CHIE"}, C::smcIntelBCLM},
        {{"CHIE"}, C::smcAdapterInhibitCHIE},
        {{}, C::coachOnly},
    };
    for (const auto& [keys, expected] : cases) {
        SMCRig rig;
        for (const auto& key : keys) rig.fake->setKey(key, "ui8 ", Bytes(key == "CHTE" ? 4 : 1, 0));
        EXPECT_EQ(rig.smc().detectChargeControlCapability(), expected) << keys.size();
    }
}

TEST(SMCClientCharge, PauseAndAllowWriteTheRegisterOfTheFamily) {
    using C = ChargeControlCapability;
    struct Case {
        std::vector<std::pair<std::string, std::size_t>> keys;
        bool paused;
        std::optional<int> limit;
        SMCClient::HardwareChargingResult expected;
        std::vector<std::pair<std::string, Bytes>> writes;
    };
    // CHTE takes 4 bytes, {1,0,0,0} to pause and all zeros to allow, and a 2-byte CHTE is detected
    // but not written. The CH0B family writes 2 to both keys to pause and 0 to allow. BCLM pauses
    // by writing the limit held within 50…95 (30 → 50, 99 → 95), or 80 with no limit, and allows
    // by writing 100 whatever the limit. CHIE writes 0x08 or 0x00.
    const std::vector<Case> cases{
        {{{"CHTE", 4}}, true, std::nullopt, {true, C::smcChargeInhibitCHTE}, {{"CHTE", {1, 0, 0, 0}}}},
        {{{"CHTE", 4}}, false, 80, {true, C::smcChargeInhibitCHTE}, {{"CHTE", {0, 0, 0, 0}}}},
        {{{"CHTE", 2}}, true, std::nullopt, {false, C::smcChargeInhibitCHTE}, {}},
        {{{"CH0B", 1}, {"CH0C", 1}},
         true,
         std::nullopt,
         {true, C::smcChargeInhibitCH0B},
         {{"CH0B", {2}}, {"CH0C", {2}}}},
        {{{"CH0C", 1}}, false, std::nullopt, {true, C::smcChargeInhibitCH0B}, {{"CH0C", {0}}}},
        {{{"BCLM", 1}}, true, 30, {true, C::smcIntelBCLM}, {{"BCLM", {50}}}},
        {{{"BCLM", 1}}, true, 99, {true, C::smcIntelBCLM}, {{"BCLM", {95}}}},
        {{{"BCLM", 1}}, true, 72, {true, C::smcIntelBCLM}, {{"BCLM", {72}}}},
        {{{"BCLM", 1}}, true, std::nullopt, {true, C::smcIntelBCLM}, {{"BCLM", {80}}}},
        {{{"BCLM", 1}}, false, 60, {true, C::smcIntelBCLM}, {{"BCLM", {100}}}},
        {{{"CHIE", 1}}, true, std::nullopt, {true, C::smcAdapterInhibitCHIE}, {{"CHIE", {0x08}}}},
        {{{"CHIE", 1}}, false, std::nullopt, {true, C::smcAdapterInhibitCHIE}, {{"CHIE", {0x00}}}},
        {{}, true, 80, {false, C::coachOnly}, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SMCRig rig;
        // The keys are pre-filled with 0xEE so that every accepted write is visible and no
        // unexpected write goes unnoticed.
        for (const auto& [key, size] : c.keys) rig.fake->setKey(key, "ui8 ", Bytes(size, 0xEE));
        EXPECT_EQ(rig.smc().setHardwareCharging(c.paused, c.limit), c.expected) << "case " << i;
        EXPECT_EQ(rig.fake->acceptedWrites(), c.writes) << "case " << i;
    }
}

// With both CH0 registers present, a refusal on either one makes the result fail. The second write
// is still sent after the first is refused.
TEST(SMCClientCharge, ATwoRegisterPauseSucceedsOnlyWhenBothWritesDo) {
    for (const char* refused : {"CH0B", "CH0C"}) {
        for (bool paused : {true, false}) {
            SMCRig rig;
            rig.fake->setKey("CH0B", "ui8 ", {0});
            rig.fake->setKey("CH0C", "ui8 ", {0});
            rig.fake->refuseWrites(refused);
            const auto result = rig.smc().setHardwareCharging(paused, std::nullopt);
            EXPECT_FALSE(result.ok) << refused << paused;
            EXPECT_EQ(result.capability, ChargeControlCapability::smcChargeInhibitCH0B);
            EXPECT_EQ(rig.sent(kWrite), 2u);  // both are still attempted
        }
    }
}

TEST(SMCClientCharge, CellVoltagesAndChargeState) {
    SMCRig rig;
    // A ui16 cell reading is taken little-endian when plausible and big-endian otherwise. BC1V
    // gives 55310 little-endian, so 0x0ED8 = 3800 is used. A wrong size or an implausible reading
    // either way drops the cell. The delta is the spread in mV: 4200 − 3800 = 400. BCLM at 80
    // means the BCLM family and a paused state.
    rig.fake->setKey("BC1V", "ui16", {0x0E, 0xD8});        // LE 55310 out of range, BE 3800
    rig.fake->setKey("BC2V", "ui16", {0x68, 0x10});        // LE 4200
    rig.fake->setKey("BC3V", "ui16", {0x0E, 0xD8, 0x00});  // wrong size
    rig.fake->setKey("BC4V", "ui16", {0x00, 0x01});        // neither reading plausible
    rig.fake->setKey("BCLM", "ui8 ", {80});
    const auto cells = rig.smc().readBatteryCellsAndChargeState();
    EXPECT_EQ(cells.cellVoltagesVolts, (std::vector<double>{3.8, 4.2}));
    EXPECT_EQ(cells.deltaMillivolts, 400);
    EXPECT_EQ(cells.chargeControlCapability, ChargeControlCapability::smcIntelBCLM);
    EXPECT_TRUE(cells.hardwareChargingPaused);

    // A single cell gives a delta of 0, and two cells give 3812 − 3801 = 11. Without any charge
    // register the result is coachOnly and not paused.
    SMCRig one;
    one.fake->setKey("BC1V", "ui16", {0xD9, 0x0E});  // 3801 mV
    EXPECT_EQ(one.smc().readBatteryCellsAndChargeState().deltaMillivolts, 0);
    one.fake->setKey("BC2V", "ui16", {0xE4, 0x0E});  // 3812 mV
    const auto two = one.smc().readBatteryCellsAndChargeState();
    EXPECT_EQ(two.deltaMillivolts, 11);
    EXPECT_EQ(two.chargeControlCapability, ChargeControlCapability::coachOnly);
    EXPECT_FALSE(two.hardwareChargingPaused);
}

TEST(SMCClientCharge, PausedStateByRegister) {
    struct Case {
        std::vector<std::pair<std::string, Bytes>> keys;
        bool paused;
    };
    // The paused state comes from the detected family. Any nonzero CHTE byte means paused. CH0C =
    // 2 means paused even with CH0B at 0, while either key alone at 0 does not. BCLM below 100
    // means paused. For CHIE only bit 0x08 counts, so 0xF7 is not paused.
    const std::vector<Case> cases{
        {{{"CHTE", {0, 0, 0, 0}}}, false}, {{{"CHTE", {0, 0, 1, 0}}}, true}, {{{"CH0B", {0}}, {"CH0C", {2}}}, true},
        {{{"CH0B", {0}}}, false},          {{{"CH0C", {0}}}, false},         {{{"BCLM", {100}}}, false},
        {{{"BCLM", {99}}}, true},          {{{"CHIE", {0x08}}}, true},       {{{"CHIE", {0xF7}}}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SMCRig rig;
        for (const auto& [key, bytes] : cases[i].keys) rig.fake->setKey(key, "ui8 ", bytes);
        EXPECT_EQ(rig.smc().readBatteryCellsAndChargeState().hardwareChargingPaused, cases[i].paused) << "case " << i;
    }
    // An unreadable register counts as not paused.
    SMCRig rig;
    rig.fake->setKey("BCLM", "ui8 ", {60});
    rig.fake->refuseReads("BCLM");
    EXPECT_FALSE(rig.smc().readBatteryCellsAndChargeState().hardwareChargingPaused);
}

}  // namespace
}  // namespace vexo
