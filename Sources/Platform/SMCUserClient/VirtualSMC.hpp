#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/SMCUserClient/SMCUserClient.hpp"

namespace vexo::platform {

/// An SMC user client that answers the 80-byte key-data protocol from a table of keys. The Linux
/// backend fills the table from sysfs, the test fake from a script; both speak the same records.
class VirtualSMC : public SMCUserClient {
public:
    /// Result codes written into the answer's result byte.
    static constexpr std::uint8_t kResultSuccess = 0x00;
    static constexpr std::uint8_t kResultError = 0x01;
    static constexpr std::uint8_t kResultKeyNotFound = 0x84;
    static constexpr std::uint8_t kResultBadSize = 0x85;

    int call(std::uint32_t connection, std::uint32_t selector, const Record& input, Record& output) override;

    /// A key's text as its 32-bit code (first four bytes, big-endian) and back (`"????"` when the
    /// bytes are not printable ASCII).
    static std::uint32_t packKey(std::string_view key);
    static std::string unpackKey(std::uint32_t code);

protected:
    /// Type code (four characters, e.g. "flt ") and data size of a key.
    struct KeyType {
        std::string type;
        std::uint32_t size = 0;
    };

    virtual bool isConnectionOpen(std::uint32_t connection) = 0;
    /// The key at a position of the SMC's key list.
    virtual std::optional<std::string> keyAtIndex(std::uint32_t index) = 0;
    virtual std::optional<KeyType> keyType(const std::string& key) = 0;
    /// The key's current data (its size bytes), or absent when it cannot be read now.
    virtual std::optional<std::vector<std::uint8_t>> readKey(const std::string& key) = 0;
    /// Stores `bytes` (exactly the key's size) as the key's data; false when refused.
    virtual bool writeKey(const std::string& key, const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace vexo::platform
