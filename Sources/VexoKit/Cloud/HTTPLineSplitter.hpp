#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vexo {

/// Cuts a byte stream into lines: a line ends at "\n", and one "\r" before it is dropped.
class HTTPLineSplitter {
public:
    using LineHandler = std::function<bool(std::string_view line)>;

    /// Feeds bytes; calls `onLine` for each completed line. Returns false as soon as `onLine`
    /// does (the rest of the bytes are not looked at).
    bool feed(std::string_view bytes, const LineHandler& onLine);
    /// Delivers a last line that had no line feed, if any.
    bool finish(const LineHandler& onLine);

private:
    std::string pending_;
};

}  // namespace vexo
