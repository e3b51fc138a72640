#pragma once

// An HTTP session for tests that keeps every request it is handed (time-out included) and passes
// it on to a real session, optionally with the time-out divided, so a hanging route shows the
// time-out path without waiting the full time.

#include <memory>
#include <mutex>
#include <vector>

#include "VexoKit/Cloud/CurlHTTPSession.hpp"

namespace vexo::test {

class RecordingHTTPSession final : public HTTPSession {
public:
    explicit RecordingHTTPSession(int timeoutDivisor = 1) : divisor_(timeoutDivisor) {}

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
        sent.timeout = request.timeout / divisor_;
        return sent;
    }

    int divisor_;
    CurlHTTPSession inner_;
    mutable std::mutex lock_;
    std::vector<HTTPRequest> requests_;
};

}  // namespace vexo::test
