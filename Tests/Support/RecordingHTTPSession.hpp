#pragma once

// An HTTP session for tests that keeps every request it is handed (time-out included) and passes
// it on to a real session, optionally with the time-out divided, so a hanging route shows the
// time-out path without waiting the full time, or replaced by a long one, so a request that is
// not called off holds its caller unmistakably long.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "VexoKit/Cloud/CurlHTTPSession.hpp"

namespace vexo::test {

class RecordingHTTPSession final : public HTTPSession {
public:
    explicit RecordingHTTPSession(int timeoutDivisor = 1) : divisor_(timeoutDivisor) {}
    /// Passes every request on with `timeout` instead of its own.
    explicit RecordingHTTPSession(std::chrono::milliseconds timeout) : timeout_(timeout) {}

    HTTPResponse send(const HTTPRequest& request, const HTTPCancellation* cancellation = nullptr) override {
        return inner_.send(record(request), cancellation);
    }
    HTTPResponse stream(const HTTPRequest& request, const StreamHandler& handler,
                        const HTTPCancellation* cancellation = nullptr) override {
        return inner_.stream(record(request), handler, cancellation);
    }

    /// The requests as the caller built them.
    std::vector<HTTPRequest> requests() const {
        std::lock_guard guard(lock_);
        return requests_;
    }

private:
    HTTPRequest record(const HTTPRequest& request) {
        {
            std::lock_guard guard(lock_);
            requests_.push_back(request);
        }
        HTTPRequest sent = request;
        sent.timeout = timeout_ ? *timeout_ : request.timeout / divisor_;
        return sent;
    }

    int divisor_ = 1;
    std::optional<std::chrono::milliseconds> timeout_;
    CurlHTTPSession inner_;
    mutable std::mutex lock_;
    std::vector<HTTPRequest> requests_;
};

}  // namespace vexo::test
