#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/SMCUserClient/VirtualSMC.hpp"

namespace vexo::platform {

/// Scripted SMC for tests: an in-memory key table with refusals per key and per write, and a log of
/// every record exchanged.
class FakeSMCUserClient : public VirtualSMC {
public:
    struct Exchange {
        std::uint8_t command = 0;
        std::string key;
        std::uint32_t index = 0;
        std::vector<std::uint8_t> bytes;  // the data sent with a write
    };

    /// Adds or replaces a key; its size is the number of bytes.
    void setKey(const std::string& key, const std::string& type, std::vector<std::uint8_t> bytes);
    void removeKey(const std::string& key);
    /// Reads of the key fail (the key still exists).
    void refuseReads(const std::string& key);
    /// Every write to the key fails.
    void refuseWrites(const std::string& key);
    /// Only the n-th write attempt (from 1) to the key fails.
    void refuseWriteAttempt(const std::string& key, int attempt);
    /// The list answered by the key-at-index command; by default the table's keys in order.
    void setIndexedKeys(std::vector<std::string> keys);
    /// When false, `open` finds no SMC.
    void setOpenable(bool openable);

    std::vector<Exchange> exchanges() const;
    std::size_t exchangeCount() const;
    void clearExchanges();
    /// Writes that were accepted, in order.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> acceptedWrites() const;
    std::optional<std::vector<std::uint8_t>> bytes(const std::string& key) const;
    int openCount() const;
    int closeCount() const;

    std::optional<std::uint32_t> open() override;
    int call(std::uint32_t connection, std::uint32_t selector, const Record& input, Record& output) override;
    void close(std::uint32_t connection) override;

    /// Data encoders for scripting keys.
    static std::vector<std::uint8_t> flt(float value);
    static std::vector<std::uint8_t> sp78(double value);
    static std::vector<std::uint8_t> fpe2(double value);
    static std::vector<std::uint8_t> ui8(std::uint8_t value);
    static std::vector<std::uint8_t> ui16(std::uint16_t value);
    static std::vector<std::uint8_t> ui32(std::uint32_t value);

protected:
    bool isConnectionOpen(std::uint32_t connection) override;
    std::optional<std::string> keyAtIndex(std::uint32_t index) override;
    std::optional<KeyType> keyType(const std::string& key) override;
    std::optional<std::vector<std::uint8_t>> readKey(const std::string& key) override;
    bool writeKey(const std::string& key, const std::vector<std::uint8_t>& bytes) override;

private:
    struct Entry {
        std::string type;
        std::vector<std::uint8_t> bytes;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Entry> keys_;
    std::set<std::string> refusedReads_;
    std::set<std::string> refusedWrites_;
    std::set<std::pair<std::string, int>> refusedAttempts_;
    std::map<std::string, int> writeAttempts_;
    std::optional<std::vector<std::string>> indexedKeys_;
    bool openable_ = true;
    std::set<std::uint32_t> open_;
    std::uint32_t nextConnection_ = 1;
    int opens_ = 0;
    int closes_ = 0;
    std::vector<Exchange> exchanges_;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> accepted_;
};

}  // namespace vexo::platform
