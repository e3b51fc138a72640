#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vexo::platform {

/// The kernel side of the SMC key-data exchange: a user client on the "AppleSMC" service that
/// answers one fixed 80-byte record per structure-method call.
///
/// Record layout; every multi-byte integer is little-endian. A key or type code is the 32-bit
/// number of its four characters packed big-endian ("TC0P" = 0x54433050), stored like any integer.
///   0  key (4)            28 dataSize (4)                   40 result (1)    44 data32 (4)
///   4  vers (6) + 2 pad   32 dataType (4)                   41 status (1)    48 bytes (32, SMC order)
///   12 pLimitData (16)    36 dataAttributes (1) + 3 pad     42 data8 = command (1) + 1 pad
class SMCUserClient {
public:
    static constexpr std::size_t kRecordSize = 80;
    /// The one structure method of the user client: exchange one key-data record.
    static constexpr std::uint32_t kKeyDataSelector = 2;

    static constexpr std::size_t kKeyOffset = 0;
    static constexpr std::size_t kDataSizeOffset = 28;
    static constexpr std::size_t kDataTypeOffset = 32;
    static constexpr std::size_t kDataAttributesOffset = 36;
    static constexpr std::size_t kResultOffset = 40;
    static constexpr std::size_t kStatusOffset = 41;
    static constexpr std::size_t kCommandOffset = 42;
    static constexpr std::size_t kData32Offset = 44;
    static constexpr std::size_t kBytesOffset = 48;
    static constexpr std::size_t kBytesCapacity = 32;

    /// Commands carried in the record's command byte.
    static constexpr std::uint8_t kCommandReadKey = 5;
    static constexpr std::uint8_t kCommandWriteKey = 6;
    static constexpr std::uint8_t kCommandKeyAtIndex = 8;
    static constexpr std::uint8_t kCommandKeyInfo = 9;

    /// Kernel return codes of `call`.
    static constexpr int kReturnSuccess = 0;
    static constexpr int kReturnBadArgument = 1;
    static constexpr int kReturnNotOpen = 2;

    using Record = std::array<std::uint8_t, kRecordSize>;

    virtual ~SMCUserClient() = default;

    /// Finds the SMC service and opens a user client on it. The connection handle (never 0), or
    /// absent when the machine has no SMC or the open was refused.
    virtual std::optional<std::uint32_t> open() = 0;

    /// Calls structure method `selector` of an open connection with one input record; the answer
    /// is written to `output`. Returns the kernel return code (`kReturnSuccess` on success).
    virtual int call(std::uint32_t connection, std::uint32_t selector, const Record& input, Record& output) = 0;

    /// Closes a connection returned by `open`.
    virtual void close(std::uint32_t connection) = 0;
};

}  // namespace vexo::platform
