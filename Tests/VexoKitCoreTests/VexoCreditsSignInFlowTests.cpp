/*
 * Tests drive the credits account store through device-code, browser and pasted-token sign-in
 * against the stubbed gateway of the base fixture. The fixture gives the store a clock it owns, a
 * page opener that records each URL, and a wait function that moves that clock forward by each
 * requested wait instead of sleeping. Poll intervals and code expiry therefore show up as plain
 * lists of seconds. Jobs the store posts to the manual main queue run only when a test drains it,
 * so each test pumps the queue with drainWhile until the store's state settles. lock_ guards the
 * fields that both the store's callbacks and the test read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CreditsTestSupport.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::StubRequest;
using test::StubResponse;

/// A store whose device waits take no time: each wait moves the test's clock forward instead.
class FlowTest : public test::CreditsTest {
protected:
    // The store gets the manager, the queue, the clock, the opener and the waiter. The two default
    // routes give every test an account reply and a failing model list, and tests override routes
    // as they need.
    FlowTest()
        : queue_(std::make_shared<ManualMainQueue>()),
          store_(
              manager_, queue_, [this] { return now(); },
              [this](const std::string& url) {
                  std::lock_guard guard(lock_);
                  opened_.push_back(url);
              },
              [this](std::chrono::milliseconds wait, const VexoSignInCancellation& cancellation) {
                  {
                      std::lock_guard guard(lock_);
                      // Waits are kept in whole seconds, truncated by duration_cast, so a wait of
                      // 2500 ms would be recorded as 2.
                      waits_.push_back(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
                      // Moving the fixture's clock by each wait lets the store's expiry check see
                      // time pass: twenty waits of 3 s carry it past a 60 s code.
                      now_ += wait;
                  }
                  // With blockWaits_ set, the wait really blocks on the cancellation for up to 60
                  // s, which keeps a flow pending until a test cancels it.
                  if (blockWaits_) return cancellation.waitFor(60s);
                  // Otherwise the wait returns at once, true unless the flow has been cancelled.
                  return !cancellation.isCancelled();
              }) {
        gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})"));
        gateway_.route("GET", "/v1/ai/models", StubResponse::json(500, ""));
    }

    Date now() {
        std::lock_guard guard(lock_);
        return now_;
    }
    // Answers the device-code request with the given lifetime, poll interval and two verification
    // pages; tests pass short or odd values to see how the store clamps and picks them.
    void serveDeviceStart(std::int64_t expiresIn, std::int64_t interval, const std::string& complete = "https://v/?u=U",
                          const std::string& plain = "https://v/") {
        gateway_.route("POST", "/v1/device/code",
                       StubResponse::json(200, Json{{"device_code", "dev"},
                                                    {"user_code", "U"},
                                                    {"verification_uri", plain},
                                                    {"verification_uri_complete", complete},
                                                    {"expires_in", expiresIn},
                                                    {"interval", interval}}
                                                   .dump()));
    }
    /// Answers the polls in order, then keeps answering the last one.
    void scriptPolls(std::vector<std::string> errors) {
        // The script sits behind a shared pointer so the route's copy of the lambda owns it across
        // polls.
        auto script = std::make_shared<std::deque<std::string>>(errors.begin(), errors.end());
        gateway_.route("POST", "/v1/device/token", [script, this](const StubRequest&) {
            std::lock_guard guard(lock_);
            // errors must hold at least one entry, since front() is read without a check.
            const std::string next = script->front();
            // The last entry is never removed, so a one-entry script answers every poll the same
            // way.
            if (script->size() > 1) script->pop_front();
            ++polls_;
            // Only "approved" gives a token; every other entry becomes an error body with status
            // 400.
            if (next == "approved") return StubResponse::json(200, R"({"access_token":"device-token"})");
            return StubResponse::json(400, Json{{"error", next}}.dump());
        });
    }
    // Runs posted jobs, waiting up to 20 ms for each batch, until busy() turns false or 30 s of
    // real time pass; the result says whether the store settled.
    bool drainWhile(const std::function<bool()>& busy) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (busy() && std::chrono::steady_clock::now() < deadline) {
            queue_->waitForJob(20ms);
            queue_->drain();
        }
        return !busy();
    }
    bool runDeviceFlow() {
        store_.startDeviceSignIn();
        // A flow counts as finished once isSigningIn() turns false, whatever its outcome.
        return drainWhile([this] { return store_.isSigningIn(); });
    }
    std::vector<long> waits() {
        std::lock_guard guard(lock_);
        return waits_;
    }
    std::vector<std::string> opened() {
        std::lock_guard guard(lock_);
        return opened_;
    }

    std::mutex lock_;
    // A fixed starting time makes clock-based results repeat.
    Date now_ = dateFromUnixSeconds(1'800'000'000);
    std::vector<long> waits_;
    std::vector<std::string> opened_;
    int polls_ = 0;
    bool blockWaits_ = false;
    std::shared_ptr<ManualMainQueue> queue_;
    // Declared last, so it is built after the lock, clock and queue its callbacks use, and
    // destroyed before them.
    VexoCreditsAccountStore store_;
};

// The interval starts at 3 and each slow_down adds 3 up to the 20 s cap: 3, 6, 9, 12, 15, 18, then
// 21 clipped to 20. The eighth poll is denied, which ends the flow with the denial text and clears
// the pending code.
TEST_F(FlowTest, DeviceIntervalGrowsOnSlowDownUpTo20Seconds) {
    serveDeviceStart(600, 3);
    scriptPolls(
        {"slow_down", "slow_down", "slow_down", "slow_down", "slow_down", "slow_down", "slow_down", "access_denied"});
    ASSERT_TRUE(runDeviceFlow());
    EXPECT_EQ(waits(), (std::vector<long>{3, 6, 9, 12, 15, 18, 20, 20}));
    EXPECT_EQ(store_.lastError(), "Device connection was denied.");
    EXPECT_FALSE(store_.pendingDeviceSignIn());
    EXPECT_EQ(opened(), std::vector<std::string>{"https://v/?u=U"});
}

// The 30 s lifetime is raised to 60 and the 1 s interval to 3, so the flow polls 60 / 3 = 20
// times, each answered pending, before the code expires.
TEST_F(FlowTest, DeviceCodeLivesAtLeast60SecondsAndPollsAtLeastEvery3) {
    serveDeviceStart(30, 1, "not a url");
    scriptPolls({"authorization_pending"});
    ASSERT_TRUE(runDeviceFlow());
    EXPECT_EQ(waits(), std::vector<long>(20, 3));  // a poll every 3 s until 60 s have passed
    EXPECT_EQ(polls_, 20);
    EXPECT_EQ(store_.lastError(), "Device approval code expired.");
    EXPECT_EQ(opened(), std::vector<std::string>{"https://v/"});  // the plain page when the full one is no URL
}

// Neither page is a web address here, so nothing is opened; an expired_token answer ends the flow
// as an expired code.
TEST_F(FlowTest, DeviceExpiredApprovedAndUnsafePages) {
    serveDeviceStart(600, 5, "javascript:alert(1)", "file:///etc/passwd");
    scriptPolls({"expired_token"});
    ASSERT_TRUE(runDeviceFlow());
    EXPECT_EQ(store_.lastError(), "Device approval code expired.");
    EXPECT_TRUE(opened().empty());  // only web pages are opened

    serveDeviceStart(600, 5);
    scriptPolls({"authorization_pending", "approved"});
    bool published = false;
    // The observer runs when the store publishes pendingDeviceSignIn and records whether the user
    // code from the start reply was visible at that moment.
    store_.addObserver([&](VexoCreditsAccountStore::Property p) {
        if (p == VexoCreditsAccountStore::Property::pendingDeviceSignIn && store_.pendingDeviceSignIn())
            published = store_.pendingDeviceSignIn()->userCode == "U";
    });
    // One pending answer, then approval: the token is saved and the store reports signed in with
    // no error.
    ASSERT_TRUE(runDeviceFlow());
    EXPECT_TRUE(published);
    EXPECT_FALSE(store_.lastError());
    EXPECT_TRUE(store_.isSignedIn());
    EXPECT_EQ(manager_->savedToken(), "device-token");
}

// Waits block here, so the first flow stays parked in its wait until it is cancelled.
TEST_F(FlowTest, CancellingAFlowLeavesANewerOneAlone) {
    serveDeviceStart(600, 5);
    scriptPolls({"authorization_pending"});
    blockWaits_ = true;
    store_.startDeviceSignIn();
    ASSERT_TRUE(drainWhile([this] { return !store_.pendingDeviceSignIn(); }));

    // Cancelling clears the signing-in flag and the pending code at once, before the cancelled
    // flow's waiter wakes.
    store_.cancelPendingSignIn();
    EXPECT_FALSE(store_.isSigningIn());
    EXPECT_FALSE(store_.pendingDeviceSignIn());

    // A newer flow starts while the first one winds down: the first one's last steps touch
    // nothing of it, and report no error.
    store_.startDeviceSignIn();
    ASSERT_TRUE(drainWhile([this] { return !store_.pendingDeviceSignIn(); }));
    // Gives the first flow's queued final jobs time to arrive and run, so the checks below see
    // what they did to the newer flow.
    queue_->waitForJob(200ms);
    queue_->drain();
    EXPECT_TRUE(store_.isSigningIn());
    EXPECT_TRUE(store_.pendingDeviceSignIn());
    EXPECT_FALSE(store_.lastError());

    // Signing out also stops the newer flow. The drain waits until the store is signed out and has
    // a sync time, and no error may appear on the way.
    store_.signOut();
    EXPECT_FALSE(store_.isSigningIn());
    ASSERT_TRUE(drainWhile([this] { return store_.isSignedIn() || !store_.lastSyncedAt(); }));
    EXPECT_FALSE(store_.lastError());
}

// The one-click flow publishes a connect URL under the default portal's connect path and hands
// that same URL to the browser.
TEST_F(FlowTest, BrowserSignInPublishesTheConnectPageAndCancelsQuietly) {
    store_.startOneClickSignIn();
    ASSERT_TRUE(drainWhile([this] { return !store_.pendingConnectURL(); }));
    const std::string url = *store_.pendingConnectURL();
    // rfind with position 0 is a prefix test.
    EXPECT_EQ(url.rfind(std::string(VexoCreditsAccountManager::defaultPortalURL) + "/baglan?", 0), 0u);
    ASSERT_TRUE(drainWhile([this] { return browserPages().empty(); }));
    EXPECT_EQ(browserPages(), std::vector<std::string>{url});

    store_.cancelPendingSignIn();
    EXPECT_FALSE(store_.isSigningIn());
    EXPECT_FALSE(store_.pendingConnectURL());
    // Lets any job posted by the cancelled flow run before checking that cancelling reported no
    // error.
    queue_->waitForJob(300ms);
    queue_->drain();
    EXPECT_FALSE(store_.lastError());
}

TEST_F(FlowTest, PastedConnectionCodes) {
    bool result = true;
    // A token of only whitespace is refused at once: the callback gets false before the call
    // returns, with no draining.
    store_.saveManualToken(" \n\t", [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_EQ(store_.lastError(), "Please paste a valid Morvane token.");

    bool done = false;
    // Surrounding whitespace is trimmed, and the saved token is checked with a request that
    // carries it as a bearer header.
    store_.saveManualToken("  mv_pasted\n", [&](bool ok) {
        result = ok;
        done = true;
    });
    ASSERT_TRUE(drainWhile([&] { return !done; }));
    EXPECT_TRUE(result);
    EXPECT_EQ(manager_->savedToken(), "mv_pasted");
    EXPECT_EQ(gateway_.requests().back().header("Authorization"), "Bearer mv_pasted");

    // With the account request now answering 401, the pasted token is refused and the error is the
    // unauthorized description.
    gateway_.route("GET", "/v1/me", StubResponse::json(401, "{}"));
    done = false;
    store_.saveManualToken("refused", [&](bool ok) {
        result = ok;
        done = true;
    });
    ASSERT_TRUE(drainWhile([&] { return !done; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(store_.lastError(), VexoCreditsError::of(VexoCreditsError::Kind::unauthorized).errorDescription());
}

}  // namespace
}  // namespace vexo
