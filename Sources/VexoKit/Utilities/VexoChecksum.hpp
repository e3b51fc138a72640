#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vexo {

/// SHA-256 digests of files, as 64 lower-case hexadecimal digits. Stateless: safe on any thread.
struct VexoChecksum {
    /// The digest of the whole file, read `chunkSize` bytes at a time (the result does not
    /// depend on it). Throws std::filesystem::filesystem_error when the file can't be opened
    /// or read, and std::invalid_argument for a chunk size of 0. No file is left open.
    static std::string sha256(const std::filesystem::path& file, std::size_t chunkSize);
    /// A cheap fingerprint: the digest of the file's size (8 bytes, signed little-endian), its
    /// first `sampleBytes` bytes and, when the file is longer than that, its last `sampleBytes`
    /// bytes. Files with the same size, head and tail share it. Throws like sha256.
    static std::string partialFingerprint(const std::filesystem::path& file, std::size_t sampleBytes);
};

}  // namespace vexo
