/*
 * An in-memory SMC for tests. Tests script keys with setKey and the static encoders, pick
 * refusals, then drive it through the VirtualSMC base. The base's callbacks isConnectionOpen,
 * keyAtIndex, keyType, readKey and writeKey answer from keys_ and the refusal sets. Every
 * non-static member takes mutex_, so scripting and inspection may run beside calls on other
 * threads. The exchange log and accepted writes grow until clearExchanges empties them.
 */
#include "Platform/SMCUserClient/FakeSMCUserClient.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vexo::platform {

// Replacing a key keeps its refusals and its write-attempt count; the size that keyType reports is
// bytes.size(), so {0x12,0xC0} gives size 2.
void FakeSMCUserClient::setKey(const std::string& key, const std::string& type, std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    keys_[key] = Entry{type, std::move(bytes)};
}

void FakeSMCUserClient::removeKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    keys_.erase(key);
}

void FakeSMCUserClient::refuseReads(const std::string& key) {
    std::lock_guard lock(mutex_);
    refusedReads_.insert(key);
}

void FakeSMCUserClient::refuseWrites(const std::string& key) {
    std::lock_guard lock(mutex_);
    refusedWrites_.insert(key);
}

// `attempt` is matched against the counter that writeKey raises before any check, so
// refuseWriteAttempt("F0Tg", 2) fails only the second write to F0Tg, counting writes that were
// refused for other reasons.
void FakeSMCUserClient::refuseWriteAttempt(const std::string& key, int attempt) {
    std::lock_guard lock(mutex_);
    refusedAttempts_.insert({key, attempt});
}

void FakeSMCUserClient::setIndexedKeys(std::vector<std::string> keys) {
    std::lock_guard lock(mutex_);
    indexedKeys_ = std::move(keys);
}

// Only affects later calls to open; handles already handed out stay in open_.
void FakeSMCUserClient::setOpenable(bool openable) {
    std::lock_guard lock(mutex_);
    openable_ = openable;
}

std::vector<FakeSMCUserClient::Exchange> FakeSMCUserClient::exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

std::size_t FakeSMCUserClient::exchangeCount() const {
    std::lock_guard lock(mutex_);
    return exchanges_.size();
}

// writeAttempts_ is left alone, so attempt numbers used by refuseWriteAttempt keep counting across
// a clear.
void FakeSMCUserClient::clearExchanges() {
    std::lock_guard lock(mutex_);
    exchanges_.clear();
    accepted_.clear();
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> FakeSMCUserClient::acceptedWrites() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

std::optional<std::vector<std::uint8_t>> FakeSMCUserClient::bytes(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return it->second.bytes;
}

int FakeSMCUserClient::openCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

int FakeSMCUserClient::closeCount() const {
    std::lock_guard lock(mutex_);
    return closes_;
}

// opens_ counts refused attempts too, so with openable_ false openCount rises while no handle
// exists. Handles start at 1 and are never reused.
std::optional<std::uint32_t> FakeSMCUserClient::open() {
    std::lock_guard lock(mutex_);
    ++opens_;
    if (!openable_) return std::nullopt;
    const std::uint32_t handle = nextConnection_++;
    open_.insert(handle);
    return handle;
}

// Counted even for a handle that was never opened; erasing an absent handle changes nothing else.
void FakeSMCUserClient::close(std::uint32_t connection) {
    std::lock_guard lock(mutex_);
    ++closes_;
    open_.erase(connection);
}

// The scoped block drops mutex_ before VirtualSMC::call, so any of this class's overrides reached
// from there can lock the same non-recursive std::mutex.
int FakeSMCUserClient::call(std::uint32_t connection, std::uint32_t selector, const Record& input, Record& output) {
    {
        std::lock_guard lock(mutex_);
        Exchange e;
        e.command = input[kCommandOffset];
        // Multi-byte record fields are read little-endian: bytes {0x01,0x00,0x00,0x00} at
        // kData32Offset give index 1.
        e.key = unpackKey(static_cast<std::uint32_t>(input[kKeyOffset]) |
                          (static_cast<std::uint32_t>(input[kKeyOffset + 1]) << 8) |
                          (static_cast<std::uint32_t>(input[kKeyOffset + 2]) << 16) |
                          (static_cast<std::uint32_t>(input[kKeyOffset + 3]) << 24));
        e.index = static_cast<std::uint32_t>(input[kData32Offset]) |
                  (static_cast<std::uint32_t>(input[kData32Offset + 1]) << 8) |
                  (static_cast<std::uint32_t>(input[kData32Offset + 2]) << 16) |
                  (static_cast<std::uint32_t>(input[kData32Offset + 3]) << 24);
        // Data bytes are logged only for write commands. The size field is capped at
        // kBytesCapacity, so an oversized size copies at most the whole data area.
        if (e.command == kCommandWriteKey) {
            const std::uint32_t size = static_cast<std::uint32_t>(input[kDataSizeOffset]) |
                                       (static_cast<std::uint32_t>(input[kDataSizeOffset + 1]) << 8) |
                                       (static_cast<std::uint32_t>(input[kDataSizeOffset + 2]) << 16) |
                                       (static_cast<std::uint32_t>(input[kDataSizeOffset + 3]) << 24);
            e.bytes.assign(input.begin() + kBytesOffset,
                           input.begin() + kBytesOffset + std::min<std::size_t>(size, kBytesCapacity));
        }
        exchanges_.push_back(std::move(e));
    }
    // The exchange is logged whether or not the base call then succeeds.
    return VirtualSMC::call(connection, selector, input, output);
}

bool FakeSMCUserClient::isConnectionOpen(std::uint32_t connection) {
    std::lock_guard lock(mutex_);
    return open_.count(connection) != 0;
}

std::optional<std::string> FakeSMCUserClient::keyAtIndex(std::uint32_t index) {
    std::lock_guard lock(mutex_);
    // A scripted list is answered as it stands, even with names absent from keys_; keyType and
    // readKey then fail for those names.
    if (indexedKeys_) {
        if (index >= indexedKeys_->size()) return std::nullopt;
        return (*indexedKeys_)[index];
    }
    // By default the answer follows std::map order, sorted by name, so index 0 is the
    // alphabetically first key; std::advance walks the map linearly.
    if (index >= keys_.size()) return std::nullopt;
    auto it = keys_.begin();
    std::advance(it, index);
    return it->first;
}

std::optional<VirtualSMC::KeyType> FakeSMCUserClient::keyType(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return KeyType{it->second.type, static_cast<std::uint32_t>(it->second.bytes.size())};
}

std::optional<std::vector<std::uint8_t>> FakeSMCUserClient::readKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // A refused read fails before the key is looked up, so the key still shows up in keyType and
    // keyAtIndex.
    if (refusedReads_.count(key)) return std::nullopt;
    auto it = keys_.find(key);
    if (it == keys_.end()) return std::nullopt;
    return it->second.bytes;
}

bool FakeSMCUserClient::writeKey(const std::string& key, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    // The counter rises before the refusal and existence checks, so refused writes and writes to
    // missing keys still use up an attempt number.
    const int attempt = ++writeAttempts_[key];
    if (refusedWrites_.count(key) || refusedAttempts_.count({key, attempt})) return false;
    auto it = keys_.find(key);
    if (it == keys_.end()) return false;
    // The stored bytes are replaced by whatever was written, so a later keyType reports the new
    // length.
    it->second.bytes = bytes;
    accepted_.emplace_back(key, bytes);
    return true;
}

// Little-endian IEEE bits: 1.0f is 0x3F800000, giving {0x00,0x00,0x80,0x3F}.
std::vector<std::uint8_t> FakeSMCUserClient::flt(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// Signed fixed point with eight fraction bits, big-endian: 45.5 × 256 = 11648 = 0x2D80 gives
// {0x2D,0x80}; -1.0 gives -256, which is 0xFF00.
std::vector<std::uint8_t> FakeSMCUserClient::sp78(double value) {
    const auto raw = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 256.0)));
    return {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
}

// Unsigned fixed point with two fraction bits, big-endian: 1200 rpm × 4 = 4800 = 0x12C0 gives
// {0x12,0xC0}.
std::vector<std::uint8_t> FakeSMCUserClient::fpe2(double value) {
    const auto raw = static_cast<std::uint16_t>(std::lround(value * 4.0));
    return {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
}

std::vector<std::uint8_t> FakeSMCUserClient::ui8(std::uint8_t value) {
    return {value};
}

// Big-endian, unlike flt: 0x0102 gives {0x01,0x02}.
std::vector<std::uint8_t> FakeSMCUserClient::ui16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Big-endian: 0x01020304 gives {0x01,0x02,0x03,0x04}.
std::vector<std::uint8_t> FakeSMCUserClient::ui32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

}  // namespace vexo::platform
