#pragma once

#include <cstdint>
#include <string>

namespace vexo {

/// What a finished child left behind: its status and the bytes it wrote.
struct VexoProcessResult {
    /// The exit code of a child that exited, or the number of the signal that ended it.
    std::int32_t exitCode = 0;
    /// Standard output as bytes: its last 32768 bytes, or all of it when full capture was asked.
    std::string stdout;
    /// Standard error as bytes: at most its last 32768 bytes.
    std::string stderr;

    /// The bytes as UTF-8 text; ill-formed sequences become U+FFFD, so there is always a text.
    std::string stdoutString() const;
    std::string stderrString() const;

    bool operator==(const VexoProcessResult&) const = default;
};

}  // namespace vexo
