/*
 * Talks to the system management controller over a user-client connection by exchanging fixed-size
 * records that carry a key, command, size, type and data bytes. Every public call takes lock_ and
 * works through the Locked helpers. These open the connection on demand, look up and cache each
 * key's type and size, read or write raw bytes, and convert them to and from doubles by type code.
 * On top of them sit temperature-key discovery, run once and cached, fan mode and target control,
 * and charge control chosen by which keys the machine has.
 */
#include "VexoKesraCore/Readers/SMCClient.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace vexo {
namespace {

using Record = platform::SMCUserClient::Record;
using UC = platform::SMCUserClient;

// Command codes placed in the record's command byte, taken from the user-client definitions.
constexpr std::uint8_t kCmdReadKey = UC::kCommandReadKey;
constexpr std::uint8_t kCmdWriteKey = UC::kCommandWriteKey;
constexpr std::uint8_t kCmdKeyAtIndex = UC::kCommandKeyAtIndex;
constexpr std::uint8_t kCmdKeyInfo = UC::kCommandKeyInfo;

// Caps key enumeration; discovery keeps only keys that read strictly between kDiscoveryLow and
// kDiscoveryHigh.
constexpr std::uint32_t kMaxEnumeratedKeys = 6000;
constexpr double kDiscoveryLow = 10.0;
constexpr double kDiscoveryHigh = 125.0;

// Two-character prefixes that a key beginning with 'T' must match to be probed during enumeration.
constexpr std::array<std::string_view, 15> kTemperaturePrefixes{"Tp", "Te", "Tg", "Tf", "Tm", "Ts", "Ta", "TB",
                                                                "TC", "TG", "TH", "TM", "TN", "TP", "TW"};

// Probed only when enumeration finds no plausible key.
constexpr std::array<std::string_view, 39> kFallbackTemperatureKeys{
    "Tp01", "Tp05", "Tp09", "Tp0D", "Tp0H", "Tp0L", "Tp0P", "Tp0X", "Tp0b", "Tp0f", "Tp0j", "Te05", "Te0L",
    "Te0P", "Te0S", "Tg05", "Tg0D", "Tg0L", "Tg0T", "Tg0f", "Tg0j", "TC0P", "TC0D", "TC0E", "TC0F", "TC0c",
    "TG0P", "TG0D", "TH0a", "TH0b", "TH0c", "TB0T", "TB1T", "TB2T", "TaLP", "TaRF", "Ts0P", "Ts1P", "TW0P"};

// Record fields are 32-bit little-endian at the given offset; getLE32 reads back what this writes.
void putLE32(Record& r, std::size_t offset, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) r[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getLE32(const Record& r, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(r[offset + i]) << (8 * i);
    return v;
}

// Reads the first two bytes as big-endian; callers check that the size is 2 first.
std::uint16_t be16(const std::vector<std::uint8_t>& b) {
    return static_cast<std::uint16_t>((static_cast<unsigned>(b[0]) << 8) | b[1]);
}

// e.g. fan 1 with "Md" gives "F1Md".
std::string fanKey(int fanIndex, std::string_view suffix) {
    return "F" + std::to_string(fanIndex) + std::string(suffix);
}

/// A value read from a 16-bit mask key, as the mask.
std::uint16_t maskFromValue(double value) {
    // NaN and infinities give 0; other values are clamped to 0…65535 and truncated.
    if (!std::isfinite(value)) return 0;
    return static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0));
}

}  // namespace

// MARK: - Record

Record SMCClient::SMCKeyData::encode() const {
    // Zero-initialised, so every byte not written below goes out as 0.
    Record r{};
    putLE32(r, UC::kKeyOffset, key);
    std::copy(vers.begin(), vers.end(), r.begin() + 4);
    std::copy(pLimitData.begin(), pLimitData.end(), r.begin() + 12);
    putLE32(r, UC::kDataSizeOffset, dataSize);
    putLE32(r, UC::kDataTypeOffset, dataType);
    r[UC::kDataAttributesOffset] = dataAttributes;
    r[UC::kResultOffset] = result;
    r[UC::kStatusOffset] = status;
    // The command travels in data8, at the record's command offset.
    r[UC::kCommandOffset] = data8;
    putLE32(r, UC::kData32Offset, data32);
    std::copy(bytes.begin(), bytes.end(), r.begin() + UC::kBytesOffset);
    return r;
}

// Reads back the same offsets that encode writes.
SMCClient::SMCKeyData SMCClient::SMCKeyData::decode(const Record& r) {
    SMCKeyData d;
    d.key = getLE32(r, UC::kKeyOffset);
    std::copy_n(r.begin() + 4, d.vers.size(), d.vers.begin());
    std::copy_n(r.begin() + 12, d.pLimitData.size(), d.pLimitData.begin());
    d.dataSize = getLE32(r, UC::kDataSizeOffset);
    d.dataType = getLE32(r, UC::kDataTypeOffset);
    d.dataAttributes = r[UC::kDataAttributesOffset];
    d.result = r[UC::kResultOffset];
    d.status = r[UC::kStatusOffset];
    d.data8 = r[UC::kCommandOffset];
    d.data32 = getLE32(r, UC::kData32Offset);
    std::copy_n(r.begin() + UC::kBytesOffset, d.bytes.size(), d.bytes.begin());
    return d;
}

// Packs up to four characters big-endian, first character highest; e.g. "AB" gives 0x4142, and
// characters past the fourth are ignored.
std::uint32_t SMCClient::fourCC(std::string_view key) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < key.size() && i < 4; ++i) code = (code << 8) | static_cast<unsigned char>(key[i]);
    return code;
}

std::string SMCClient::fromFourCC(std::uint32_t code) {
    std::string text(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(code >> (8 * (3 - i)));
        if (c > 0x7F) return "????";
        text[i] = static_cast<char>(c);
    }
    return text;
}

// MARK: - Life cycle

SMCClient::SMCClient(std::shared_ptr<platform::SMCUserClient> userClient) : userClient_(std::move(userClient)) {
    // The constructor tries to open once; a failure is not fatal because every exchange retries
    // the open.
    std::lock_guard guard(lock_);
    openIfNeededLocked();
}

SMCClient::~SMCClient() {
    // Closes only a connection that was opened; a handle of 0 counts as no connection.
    if (isOpen_ && connection_ != 0 && userClient_) userClient_->close(connection_);
}

void SMCClient::openIfNeededLocked() {
    // Does nothing once open or without a user client; a failed open leaves isOpen_ false, so the
    // next call tries again.
    if (isOpen_ || !userClient_) return;
    if (auto handle = userClient_->open()) {
        connection_ = *handle;
        isOpen_ = true;
    }
}

// MARK: - Exchanges

std::optional<SMCClient::SMCKeyData> SMCClient::callLocked(const SMCKeyData& request) {
    openIfNeededLocked();
    if (!isOpen_ || connection_ == 0) return std::nullopt;
    const Record input = request.encode();
    Record output{};
    // A transport error or a nonzero result byte in the answer both give nullopt, so callers see
    // one failure path.
    const int kr = userClient_->call(connection_, UC::kKeyDataSelector, input, output);
    if (kr != UC::kReturnSuccess) return std::nullopt;
    auto answer = SMCKeyData::decode(output);
    if (answer.result != 0) return std::nullopt;
    return answer;
}

std::optional<SMCClient::KeyInfo> SMCClient::keyInfoLocked(const std::string& key) {
    // Successful lookups are cached per key for the object's lifetime; failures are not cached and
    // are asked again each time.
    if (auto it = keyInfoCache_.find(key); it != keyInfoCache_.end()) return it->second;
    SMCKeyData request;
    request.key = fourCC(key);
    request.data8 = kCmdKeyInfo;
    auto answer = callLocked(request);
    // A zero data size counts as a missing key.
    if (!answer || answer->dataSize == 0) return std::nullopt;
    KeyInfo info{key, fromFourCC(answer->dataType), answer->dataSize};
    keyInfoCache_.emplace(key, info);
    return info;
}

std::optional<SMCClient::RawValue> SMCClient::readRawLocked(const std::string& key) {
    auto info = keyInfoLocked(key);
    if (!info) return std::nullopt;
    SMCKeyData request;
    request.key = fourCC(key);
    request.dataSize = info->dataSize;
    request.data8 = kCmdReadKey;
    auto answer = callLocked(request);
    if (!answer) return std::nullopt;
    // Keeps only the declared size, capped at the record's byte capacity.
    const std::size_t count = std::min<std::size_t>(info->dataSize, answer->bytes.size());
    return RawValue{*info, std::vector<std::uint8_t>(answer->bytes.begin(), answer->bytes.begin() + count)};
}

bool SMCClient::writeRawLocked(const std::string& key, const std::vector<std::uint8_t>& bytes) {
    auto info = keyInfoLocked(key);
    // Writes must supply exactly the key's declared size; e.g. a one-byte write to a four-byte key
    // is refused.
    if (!info || bytes.size() != info->dataSize) return false;
    SMCKeyData request;
    request.key = fourCC(key);
    request.dataSize = info->dataSize;
    request.data8 = kCmdWriteKey;
    std::copy_n(bytes.begin(), std::min(bytes.size(), request.bytes.size()), request.bytes.begin());
    return callLocked(request).has_value();
}

// MARK: - Codecs

std::optional<double> SMCClient::readDoubleLocked(const std::string& key) {
    auto raw = readRawLocked(key);
    if (!raw) return std::nullopt;
    const auto& type = raw->info.dataType;
    const auto& b = raw->bytes;
    const auto n = b.size();
    // flt is little-endian, while the integer and fixed-point types are big-endian; a type or size
    // mismatch gives nullopt.
    if (type == "flt " && n == 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                   (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        const double value = std::bit_cast<float>(bits);
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
    // sp78 is signed with 8 fraction bits: bytes 0x2A 0x80 give 10880 / 256 = 42.5; fpe2 is
    // unsigned with 2, so 0x1F40 = 8000 gives 2000.
    if (type == "sp78" && n == 2) return static_cast<double>(static_cast<std::int16_t>(be16(b))) / 256.0;
    if (type == "fpe2" && n == 2) return static_cast<double>(be16(b)) / 4.0;
    if (type == "ui8 " && n == 1) return static_cast<double>(b[0]);
    if (type == "ui16" && n == 2) return static_cast<double>(be16(b));
    if (type == "ui32" && n == 4) {
        return static_cast<double>((static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
                                   (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]));
    }
    if (type == "si16" && n == 2) return static_cast<double>(static_cast<std::int16_t>(be16(b)));
    return std::nullopt;
}

bool SMCClient::writeDoubleLocked(const std::string& key, double value) {
    auto info = keyInfoLocked(key);
    if (!info || info->dataSize < 1 || info->dataSize > 32) return false;
    const auto& type = info->dataType;
    const auto size = info->dataSize;
    std::vector<std::uint8_t> bytes;
    if (type == "flt " && size == 4) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
        bytes = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    } else if (type == "fpe2" && size == 2) {
        std::uint16_t raw = 0;
        // NaN and +infinity encode as 65532, which is 16383 × 4, the top of the clamp; -infinity
        // encodes as 0.
        if (std::isnan(value) || value == std::numeric_limits<double>::infinity()) {
            raw = 65532;
        } else if (value == -std::numeric_limits<double>::infinity()) {
            raw = 0;
        } else {
            // Finite values are clamped, scaled and truncated; e.g. 2000.3 becomes 8001, and
            // negative values become 0.
            raw = static_cast<std::uint16_t>(std::clamp(value, 0.0, 16383.0) * 4.0);
        }
        bytes = {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
    } else if (type == "ui8 " && size == 1) {
        if (!std::isfinite(value)) return false;
        // Integer types round to nearest and clamp to their range; non-finite values are refused.
        bytes = {static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0))};
    } else if (type == "ui16" && size == 2) {
        if (!std::isfinite(value)) return false;
        const auto raw = static_cast<std::uint16_t>(std::clamp(std::round(value), 0.0, 65535.0));
        bytes = {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
    } else {
        // Types that readDoubleLocked can read but that have no branch here, such as sp78, ui32
        // and si16, are not writable.
        return false;
    }
    SMCKeyData request;
    request.key = fourCC(key);
    request.dataSize = size;
    request.data8 = kCmdWriteKey;
    std::copy(bytes.begin(), bytes.end(), request.bytes.begin());
    return callLocked(request).has_value();
}

// MARK: - Discovery

void SMCClient::discoverTemperatureKeysLocked() {
    openIfNeededLocked();
    if (!isOpen_) return;

    std::vector<std::string> found;
    const auto plausible = [this](const std::string& key) {
        auto value = readDoubleLocked(key);
        return value && *value > kDiscoveryLow && *value < kDiscoveryHigh;
    };

    std::uint32_t count = 0;
    // The #KEY count is read big-endian and capped at kMaxEnumeratedKeys; if it cannot be read,
    // count stays 0 and enumeration is skipped.
    if (auto raw = readRawLocked("#KEY"); raw && raw->bytes.size() == 4) {
        const auto& b = raw->bytes;
        count = (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
                (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]);
        count = std::min(count, kMaxEnumeratedKeys);
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        SMCKeyData request;
        request.data8 = kCmdKeyAtIndex;
        request.data32 = index;
        // A failed index is skipped, not taken as the end of the keys.
        auto answer = callLocked(request);
        if (!answer) continue;
        const std::string candidate = fromFourCC(answer->key);
        if (candidate.size() != 4 || candidate[0] != 'T') continue;
        const std::string_view prefix(candidate.data(), 2);
        if (std::find(kTemperaturePrefixes.begin(), kTemperaturePrefixes.end(), prefix) == kTemperaturePrefixes.end()) {
            continue;
        }
        // Each candidate is read once, and only values inside the discovery range are kept.
        if (plausible(candidate)) found.push_back(candidate);
    }
    if (found.empty()) {
        for (auto key : kFallbackTemperatureKeys) {
            if (plausible(std::string(key))) found.emplace_back(key);
        }
    }
    // Sorted and deduplicated, so the result is ordered by key text, not by index.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    discoveredTempKeys_ = std::move(found);
}

// MARK: - Public operations

bool SMCClient::isAvailable() {
    std::lock_guard guard(lock_);
    openIfNeededLocked();
    return isOpen_;
}

std::optional<double> SMCClient::readDouble(const std::string& key) {
    std::lock_guard guard(lock_);
    return readDoubleLocked(key);
}

bool SMCClient::writeDouble(const std::string& key, double value) {
    std::lock_guard guard(lock_);
    return writeDoubleLocked(key, value);
}

std::vector<std::string> SMCClient::discoveredTemperatureKeys() {
    std::lock_guard guard(lock_);
    // Discovery runs once even when it finds nothing; later calls return the cached list.
    if (!hasDiscoveredKeys_) {
        discoverTemperatureKeysLocked();
        hasDiscoveredKeys_ = true;
    }
    return discoveredTempKeys_;
}

// MARK: - Fans

bool SMCClient::setFanAutomaticLocked(int fanIndex, const std::string& modeKey) {
    // Uses the per-fan mode key when it exists, else clears this fan's bit in the FS! mask; with
    // neither, ok stays false. The test flag is lowered either way, and that result is ignored.
    bool ok = false;
    if (keyInfoLocked(modeKey)) {
        ok = writeDoubleLocked(modeKey, 0);
    } else if (auto mask = readDoubleLocked("FS! ")) {
        // e.g. mask 0b0110 with fan 1 gives 0b0100.
        const auto bits = static_cast<std::uint16_t>(maskFromValue(*mask) & ~(1u << fanIndex));
        ok = writeDoubleLocked("FS! ", bits);
    }
    writeDoubleLocked("Ftst", 0);
    return ok;
}

bool SMCClient::setFanTarget(int fanIndex, std::optional<double> rpm) {
    std::lock_guard guard(lock_);
    // Indexes 0…7 keep the mask bit shifts inside 16 bits.
    if (fanIndex < 0 || fanIndex > 7) return false;
    // A non-finite speed would encode as full speed (or garbage): refuse it before touching the fan.
    if (rpm && !std::isfinite(*rpm)) return false;

    const std::string modeKey = fanKey(fanIndex, "Md");
    const std::string targetKey = fanKey(fanIndex, "Tg");
    // No speed means handing the fan back to automatic control.
    if (!rpm) return setFanAutomaticLocked(fanIndex, modeKey);

    // Any failure after the fan test flag is raised hands the fan back to automatic control, so a
    // half-applied forced mode never stays behind.
    const auto fail = [&] {
        setFanAutomaticLocked(fanIndex, modeKey);
        return false;
    };

    // This write's result is not checked; only the mode and target writes decide the outcome.
    writeDoubleLocked("Ftst", 1);
    if (keyInfoLocked(modeKey)) {
        if (!writeDoubleLocked(modeKey, 1)) return fail();
    } else if (auto mask = readDoubleLocked("FS! ")) {
        const auto bits = static_cast<std::uint16_t>(maskFromValue(*mask) | (1u << fanIndex));
        if (!writeDoubleLocked("FS! ", bits)) return fail();
    }
    // Missing limits default to 1200 and 6500 rpm; e.g. a request of 800 with a minimum of 1200
    // writes 1200.
    const double minimum = readDoubleLocked(fanKey(fanIndex, "Mn")).value_or(1200.0);
    const double maximum = readDoubleLocked(fanKey(fanIndex, "Mx")).value_or(6500.0);
    const double target = std::min(std::max(*rpm, minimum), maximum);
    if (!writeDoubleLocked(targetKey, target)) return fail();
    return true;
}

// MARK: - Charge control

ChargeControlCapability SMCClient::detectChargeControlCapabilityLocked() {
    // The first key found wins, in this order; each lookup goes through the key-info cache.
    if (keyInfoLocked("CHTE")) return ChargeControlCapability::smcChargeInhibitCHTE;
    if (keyInfoLocked("CH0B") || keyInfoLocked("CH0C")) return ChargeControlCapability::smcChargeInhibitCH0B;
    if (keyInfoLocked("BCLM")) return ChargeControlCapability::smcIntelBCLM;
    if (keyInfoLocked("CHIE")) return ChargeControlCapability::smcAdapterInhibitCHIE;
    return ChargeControlCapability::coachOnly;
}

ChargeControlCapability SMCClient::detectChargeControlCapability() {
    std::lock_guard guard(lock_);
    return detectChargeControlCapabilityLocked();
}

SMCClient::HardwareChargingResult SMCClient::setHardwareCharging(bool paused, std::optional<int> limitPercent) {
    std::lock_guard guard(lock_);
    const auto capability = detectChargeControlCapabilityLocked();
    switch (capability) {
        case ChargeControlCapability::smcChargeInhibitCHTE:
            // CHTE takes four bytes with the flag in the first; a key of any other size is refused
            // by writeRawLocked.
            return {writeRawLocked("CHTE", {static_cast<std::uint8_t>(paused ? 1 : 0), 0, 0, 0}), capability};
        case ChargeControlCapability::smcChargeInhibitCH0B: {
            // Charging is held only while both registers agree: report success only when every
            // register this machine has took the write.
            const std::uint8_t value = paused ? 0x02 : 0x00;
            const bool hasB = keyInfoLocked("CH0B").has_value();
            const bool hasC = keyInfoLocked("CH0C").has_value();
            // Both writes are tried even when a register is absent; the absent one's failure is
            // ignored by the check below.
            const bool okB = writeRawLocked("CH0B", {value});
            const bool okC = writeRawLocked("CH0C", {value});
            return {(!hasB || okB) && (!hasC || okC), capability};
        }
        case ChargeControlCapability::smcIntelBCLM: {
            int percent = 100;
            // Pausing writes a limit clamped to 50…95, or 80 when none is given; resuming writes
            // 100. e.g. a limit of 40 writes 50.
            if (paused) percent = limitPercent ? std::clamp(*limitPercent, 50, 95) : 80;
            return {writeRawLocked("BCLM", {static_cast<std::uint8_t>(percent)}), capability};
        }
        case ChargeControlCapability::smcAdapterInhibitCHIE:
            return {writeRawLocked("CHIE", {static_cast<std::uint8_t>(paused ? 0x08 : 0x00)}), capability};
        case ChargeControlCapability::coachOnly:
            break;
    }
    // Reached only for coachOnly, which has no write path.
    return {false, ChargeControlCapability::coachOnly};
}

bool SMCClient::readChargingPausedLocked(ChargeControlCapability capability) {
    // A missing or empty value reads as 0, that is, not paused.
    const auto firstByte = [this](const std::string& key) -> std::uint8_t {
        auto raw = readRawLocked(key);
        if (!raw || raw->bytes.empty()) return 0;
        return raw->bytes[0];
    };
    switch (capability) {
        case ChargeControlCapability::smcChargeInhibitCHTE: {
            auto raw = readRawLocked("CHTE");
            if (!raw) return false;
            // Any nonzero CHTE byte counts as paused.
            return std::any_of(raw->bytes.begin(), raw->bytes.end(), [](std::uint8_t b) { return b != 0; });
        }
        case ChargeControlCapability::smcChargeInhibitCH0B: {
            const bool b = firstByte("CH0B") != 0;
            const bool c = firstByte("CH0C") != 0;
            return b || c;
        }
        case ChargeControlCapability::smcIntelBCLM: {
            auto raw = readRawLocked("BCLM");
            if (!raw || raw->bytes.empty()) return false;
            // A limit below 100 counts as paused, matching the 100 written on resume.
            return raw->bytes[0] < 100;
        }
        case ChargeControlCapability::smcAdapterInhibitCHIE:
            return (firstByte("CHIE") & 0x08) != 0;
        case ChargeControlCapability::coachOnly:
            return false;
    }
    return false;
}

BatteryCellBalanceSnapshot SMCClient::readBatteryCellsAndChargeState() {
    std::lock_guard guard(lock_);
    std::vector<double> volts;
    // Reads up to four cell keys; unreadable, wrongly sized or implausible cells are left out, so
    // volts may hold fewer than four values.
    for (int cell = 1; cell <= 4; ++cell) {
        auto raw = readRawLocked("BC" + std::to_string(cell) + "V");
        if (!raw || raw->bytes.size() != 2) continue;
        const unsigned little = static_cast<unsigned>(raw->bytes[0]) | (static_cast<unsigned>(raw->bytes[1]) << 8);
        const unsigned big = (static_cast<unsigned>(raw->bytes[0]) << 8) | static_cast<unsigned>(raw->bytes[1]);
        const auto plausible = [](unsigned mv) { return mv >= 2400 && mv <= 4700; };
        unsigned millivolts = 0;
        // Little-endian is tried first, then big-endian, each accepted only within 2400…4700 mV;
        // e.g. bytes 0x68 0x10 give 4200 as little-endian.
        if (plausible(little)) {
            millivolts = little;
        } else if (plausible(big)) {
            millivolts = big;
        } else {
            continue;
        }
        volts.push_back(static_cast<double>(millivolts) / 1000.0);
    }
    BatteryCellBalanceSnapshot snapshot;
    snapshot.deltaMillivolts = BatteryCellBalanceSnapshot::millivoltSpread(volts);
    snapshot.cellVoltagesVolts = std::move(volts);
    // Capability is detected again under the same lock, so the paused flag is read with the scheme
    // it reports.
    snapshot.chargeControlCapability = detectChargeControlCapabilityLocked();
    snapshot.hardwareChargingPaused = readChargingPausedLocked(snapshot.chargeControlCapability);
    return snapshot;
}

}  // namespace vexo
