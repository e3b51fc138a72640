#pragma once

// A credits account store over the stub gateway for the credits views: its main queue is drained
// together with Qt's events, its clock is the test's, pages it would open are recorded, and a
// device sign-in waits between polls until it is cancelled.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKitCoreTests/CreditsTestSupport.hpp"

namespace vexo::test {

class CreditsViewTest : public CreditsTest {
protected:
    CreditsViewTest()
        : queue_(std::make_shared<ManualMainQueue>()),
          store_(
              manager_, queue_, [this] { return now(); },
              [this](const std::string& url) {
                  std::lock_guard guard(pagesLock_);
                  pages_.push_back(url);
              },
              [](std::chrono::milliseconds, const VexoSignInCancellation& cancellation) {
                  return cancellation.waitFor(std::chrono::seconds(60));
              }) {
        gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, R"({"providers":[]})"));
    }

    Date now() {
        std::lock_guard guard(pagesLock_);
        return now_;
    }
    void advance(std::chrono::seconds seconds) {
        std::lock_guard guard(pagesLock_);
        now_ += seconds;
    }
    std::vector<std::string> pages() {
        std::lock_guard guard(pagesLock_);
        return pages_;
    }

    /// Runs main-queue jobs and Qt events until `done` holds (false after ten seconds).
    bool settle(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            queue_->drain();
            QCoreApplication::processEvents();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            queue_->waitForJob(std::chrono::milliseconds(5));
        }
    }
    /// Runs what is due now, without waiting for anything.
    void pump() {
        queue_->drain();
        QCoreApplication::processEvents();
    }
    bool refreshed() {
        bool done = false;
        store_.refresh([&] { done = true; });
        return settle([&] { return done; });
    }
    /// Signs the store in with `profile` as the answer of "/v1/me".
    bool signedIn(const std::string& profile) {
        manager_->saveToken("secret");
        gateway_.route("GET", "/v1/me", StubResponse::json(200, profile));
        return refreshed() && store_.isSignedIn();
    }
    std::vector<StubRequest> requestsTo(const std::string& method, const std::string& pathPrefix) const {
        std::vector<StubRequest> found;
        for (const auto& r : gateway_.requests()) {
            if (r.method == method && r.path.rfind(pathPrefix, 0) == 0) found.push_back(r);
        }
        return found;
    }

    std::mutex pagesLock_;
    Date now_ = dateFromUnixSeconds(1'800'000'000);
    std::vector<std::string> pages_;
    std::shared_ptr<ManualMainQueue> queue_;
    VexoCreditsAccountStore store_;
};

}  // namespace vexo::test
