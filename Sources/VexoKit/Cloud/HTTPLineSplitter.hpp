#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vexo {

/// Cuts a byte stream into lines: a line ends at "\n", and one "\r" before it is dropped. A
/// line longer than `maxLineBytes` is never kept: the splitter stops there, so a peer that sends
/// no line feed cannot make it grow without end.
class HTTPLineSplitter {
public:
    using LineHandler = std::function<bool(std::string_view line)>;

    static constexpr std::size_t maxLineBytes = std::size_t{4} << 20;

    /// Feeds bytes; calls `onLine` for each completed line. Returns false as soon as `onLine`
    /// does (the rest of the bytes are not looked at), or when a line grows too long.
    bool feed(std::string_view bytes, const LineHandler& onLine);
    /// Delivers a last line that had no line feed, if any.
    bool finish(const LineHandler& onLine);
    /// A line grew beyond `maxLineBytes`; nothing more is taken.
    bool overflowed() const { return overflowed_; }

private:
    std::string pending_;
    bool overflowed_ = false;
};

}  // namespace vexo
