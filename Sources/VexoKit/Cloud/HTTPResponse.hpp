#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexo {

/// The status and headers of an HTTP reply, and its body when read whole.
struct HTTPResponse {
    int statusCode = 0;
    /// Header lines of the final reply in the order received, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The value of a header, name compared without regard to letter case; several lines of the
    /// same name are joined with ", ".
    std::optional<std::string> header(std::string_view name) const;
    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

}  // namespace vexo
