#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace vexo {

/// One HTTP request of the kit's cloud services.
struct HTTPRequest {
    std::string method = "GET";
    std::string url;
    /// Sent in this order, names as written.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Sent as the request body when not empty, or for any method other than GET and HEAD.
    std::string body;
    /// Idle time-out: the request fails when nothing arrives from the server for this long
    /// (connecting included).
    std::chrono::milliseconds timeout{60'000};
};

}  // namespace vexo
