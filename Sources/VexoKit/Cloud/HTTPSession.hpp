#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "VexoKit/Cloud/HTTPCancellation.hpp"
#include "VexoKit/Cloud/HTTPError.hpp"
#include "VexoKit/Cloud/HTTPRequest.hpp"
#include "VexoKit/Cloud/HTTPResponse.hpp"

namespace vexo {

/// The one road of the kit's cloud services to a remote service. Every operation blocks the
/// calling thread until the exchange ends, and throws HTTPError when no reply arrives (transport
/// failure, time-out, cancellation). Any thread may call it; calls do not wait for each other.
class HTTPSession {
public:
    /// What a streamed request reports while the reply arrives.
    struct StreamHandler {
        /// Once, with the status and headers (no body), before any body bytes. Returning false
        /// ends the exchange without an error.
        std::function<bool(const HTTPResponse& head)> onHead;
        /// Body bytes as they arrive. Returning false ends the exchange without an error.
        std::function<bool(std::string_view bytes)> onData;
    };

    /// The largest whole reply `send` takes; a longer body fails the exchange (transport).
    static constexpr std::size_t maxReplyBodyBytes = std::size_t{8} << 20;

    virtual ~HTTPSession();

    /// Sends the request and reads the whole reply, of at most `maxReplyBodyBytes`.
    virtual HTTPResponse send(const HTTPRequest& request, const HTTPCancellation* cancellation = nullptr) = 0;

    /// Sends the request and hands the reply over while it arrives. Returns the head (without
    /// body) when the exchange ends: the body ended, or a handler asked to stop.
    virtual HTTPResponse stream(const HTTPRequest& request, const StreamHandler& handler,
                                const HTTPCancellation* cancellation = nullptr) = 0;

    /// As stream(), with the body split into lines (server-sent events, NDJSON): each line
    /// without its line feed and without a carriage return before it; a last line without a
    /// line feed is delivered when the body ends. Returning false from onLine stops. A line
    /// longer than `HTTPLineSplitter::maxLineBytes` fails the exchange (`lineTooLong()`).
    HTTPResponse streamLines(const HTTPRequest& request, const std::function<bool(const HTTPResponse&)>& onHead,
                             const std::function<bool(std::string_view line)>& onLine,
                             const HTTPCancellation* cancellation = nullptr);

    /// The failure of a reply whose line grew beyond the splitter's limit.
    static HTTPError lineTooLong();
};

}  // namespace vexo
