#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Support/KeptOpenFile.hpp"

namespace vexo::platform {

/// A sysfs attribute holding one number (a temperature, a fan speed, an energy counter) that is
/// read on every sample: the file stays open and its buffer is reused, so a read is one system
/// call and no allocation. Not thread-safe: the owner serialises reads.
class KeptOpenNumber {
public:
    explicit KeptOpenNumber(std::filesystem::path path);

    std::optional<std::int64_t> readInt64();
    std::optional<std::uint64_t> readUInt64();
    std::optional<double> readDouble();

private:
    /// The file's text without surrounding white space, or absent when unreadable or empty.
    std::optional<std::string_view> text();

    KeptOpenFile file_;
    std::string buffer_;
};

}  // namespace vexo::platform
