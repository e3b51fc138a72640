#pragma once

#include <stdexcept>
#include <string>

namespace vexo {

/// A request that got no reply: the transport failed, timed out or was cancelled. A reply with
/// any status, errors included, is not an HTTPError.
class HTTPError : public std::runtime_error {
public:
    enum class Kind {
        /// The address is not an http or https URL.
        badURL,
        /// A header name or value would break the request apart (line break, NUL).
        invalidRequest,
        /// No connection could be made (refused, unreachable, name not resolved).
        cannotConnect,
        /// Nothing arrived within the request's time-out.
        timedOut,
        /// The caller cancelled the request.
        cancelled,
        /// The connection failed during the exchange, or the reply was not HTTP.
        transport,
    };

    HTTPError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace vexo
