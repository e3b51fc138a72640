/*
 * Answers the SMC key-data record protocol from a subclass's key table. `call` checks the
 * connection and selector, decodes the packed key code and the command byte from the input record,
 * and hands the work to the subclass hooks `keyType`, `readKey`, `writeKey` or `keyAtIndex`. Each
 * answer starts as a zeroed record that echoes the input's key code with a success result. A
 * failing step changes only the result byte and `call` still returns `kReturnSuccess`.
 * Kernel-level return codes are left for a closed connection, a wrong selector or an unknown
 * command.
 */
#include "Platform/SMCUserClient/VirtualSMC.hpp"

#include <algorithm>

namespace vexo::platform {
namespace {

// Assembles four bytes least significant first: bytes 50 30 43 54 at `offset` give 0x54433050, the
// code of "TC0P".
std::uint32_t readLE32(const SMCUserClient::Record& r, std::size_t offset) {
    return static_cast<std::uint32_t>(r[offset]) | (static_cast<std::uint32_t>(r[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(r[offset + 2]) << 16) | (static_cast<std::uint32_t>(r[offset + 3]) << 24);
}

void writeLE32(SMCUserClient::Record& r, std::size_t offset, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) r[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::uint32_t VirtualSMC::packKey(std::string_view key) {
    std::uint32_t code = 0;
    // A key shorter than four characters is not padded: "ab" packs to 0x6162, not to the code of
    // "ab  ". Characters after the fourth are ignored.
    for (std::size_t i = 0; i < key.size() && i < 4; ++i) code = (code << 8) | static_cast<unsigned char>(key[i]);
    return code;
}

std::string VirtualSMC::unpackKey(std::uint32_t code) {
    std::string text(4, ' ');
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(code >> (8 * (3 - i)));
        if (c < 0x20 || c > 0x7E) return "????";
        text[i] = static_cast<char>(c);
    }
    return text;
}

int VirtualSMC::call(std::uint32_t connection, std::uint32_t selector, const Record& input, Record& output) {
    if (!isConnectionOpen(connection)) return kReturnNotOpen;
    if (selector != kKeyDataSelector) return kReturnBadArgument;

    // Zeroing first means any field a command does not set is zero rather than left over from an
    // earlier use of `output`, such as the data bytes after a failed read.
    output.fill(0);
    const std::uint32_t code = readLE32(input, kKeyOffset);
    const std::string key = unpackKey(code);
    const std::uint8_t command = input[kCommandOffset];
    writeLE32(output, kKeyOffset, code);
    // Each case below only overwrites this result when a step fails.
    output[kResultOffset] = kResultSuccess;

    switch (command) {
        case kCommandKeyInfo: {
            const auto type = keyType(key);
            if (!type) {
                output[kResultOffset] = kResultKeyNotFound;
                break;
            }
            writeLE32(output, kDataSizeOffset, type->size);
            writeLE32(output, kDataTypeOffset, packKey(type->type));
            break;
        }
        case kCommandReadKey: {
            const auto type = keyType(key);
            if (!type) {
                output[kResultOffset] = kResultKeyNotFound;
                break;
            }
            // A read must state the key's exact size in dataSize. A caller that asks for key info
            // first and copies its size back passes this check.
            if (readLE32(input, kDataSizeOffset) != type->size) {
                output[kResultOffset] = kResultBadSize;
                break;
            }
            const auto bytes = readKey(key);
            if (!bytes) {
                output[kResultOffset] = kResultError;
                break;
            }
            writeLE32(output, kDataSizeOffset, type->size);
            // The copy is capped at the record's 32 data bytes. Shorter data leaves the remaining
            // bytes zero from the fill above.
            std::copy_n(bytes->begin(), std::min(bytes->size(), kBytesCapacity), output.begin() + kBytesOffset);
            break;
        }
        case kCommandWriteKey: {
            const auto type = keyType(key);
            if (!type) {
                output[kResultOffset] = kResultKeyNotFound;
                break;
            }
            const std::uint32_t size = readLE32(input, kDataSizeOffset);
            // The capacity check keeps the copy below inside the record's 32-byte data area, even
            // for a key whose declared size is larger.
            if (size != type->size || size > kBytesCapacity) {
                output[kResultOffset] = kResultBadSize;
                break;
            }
            std::vector<std::uint8_t> bytes(input.begin() + kBytesOffset, input.begin() + kBytesOffset + size);
            if (!writeKey(key, bytes)) output[kResultOffset] = kResultError;
            break;
        }
        case kCommandKeyAtIndex: {
            // The index arrives in data32. The found key's code then replaces the key code echoed
            // earlier.
            const auto found = keyAtIndex(readLE32(input, kData32Offset));
            if (!found) {
                output[kResultOffset] = kResultKeyNotFound;
                break;
            }
            writeLE32(output, kKeyOffset, packKey(*found));
            break;
        }
        default:
            // An unknown command gives no result byte, only this return code. `output` is already
            // zeroed apart from the echoed key.
            return kReturnBadArgument;
    }
    return kReturnSuccess;
}

}  // namespace vexo::platform
