/*
 * Tests the credits account store against a stubbed gateway, running its asynchronous work by hand
 * through a manual main queue. The fixture builds the store over the shared account manager, that
 * queue, a clock that reads `now_`, and a recorder of the URLs the store opens. Tests can
 * therefore move time and check links without real waiting. Each refresh is started, and then the
 * queue is drained until its completion flag flips. The gateway's recorded requests show how many
 * profile calls were made.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CreditsTestSupport.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Health = VexoCreditsHealthStatus;
using test::StubRequest;
using test::StubResponse;

// Holds exactly one provider, so a provider count of 1 shows that the list from this reply is
// still held after later failures.
constexpr const char* providersReply =
    R"({"credit_unit_micros":1000,"aliases":[],"providers":[{"id":"p","name":"P","description":"d","status":"ok","price_multiplier":1,"hold_usd":0.1,"models":["m"]}]})";

class StoreTest : public test::CreditsTest {
protected:
    // The clock lambda reads `now_` on every call, so tests shift the store's time by changing
    // `now_`. `queue_`, `now_` and `opened_` are declared before `store_`, so they are built
    // before the store receives them.
    StoreTest()
        : queue_(std::make_shared<ManualMainQueue>()),
          now_(dateFromUnixSeconds(1'800'000'000)),
          store_(
              manager_, queue_, [this] { return now_; }, [this](const std::string& url) { opened_.push_back(url); }) {}

    /// Runs main-queue jobs until `done` is true (or 30 seconds passed).
    bool drainUntil(const bool& done) {
        // The deadline uses the real steady clock, not `now_`, because `now_` is the fake clock
        // that the tests move.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            // Waits up to 50 ms for a background thread to post a job, then runs everything
            // queued. A completion only sets `done` when it runs here, on the drained main queue.
            queue_->waitForJob(50ms);
            queue_->drain();
        }
        // Returns the flag rather than true, so a timeout fails the caller's ASSERT.
        return done;
    }
    bool refreshed() {
        bool done = false;
        store_.refresh([&] { done = true; });
        return drainUntil(done);
    }
    bool refreshedIfStale(double maxAge) {
        bool done = false;
        store_.refreshIfStale(maxAge, [&] { done = true; });
        return drainUntil(done);
    }
    std::size_t profileRequests() const {
        std::size_t count = 0;
        // Counts only profile requests; each comparison adds 0 or 1.
        for (const auto& r : gateway_.requests()) count += r.target == "/v1/me";
        return count;
    }

    std::shared_ptr<ManualMainQueue> queue_;
    Date now_;
    std::vector<std::string> opened_;
    VexoCreditsAccountStore store_;
};

TEST_F(StoreTest, RefreshSignsInKeepsProvidersOnFailuresAndSignsOutOn401) {
    // With no saved token the refresh ends without contacting the gateway, yet it still stamps
    // `lastSyncedAt` from the fake clock.
    ASSERT_TRUE(refreshed());  // no token
    EXPECT_FALSE(store_.isSignedIn());
    EXPECT_EQ(store_.lastSyncedAt(), now_);
    EXPECT_EQ(gateway_.requestCount(), 0u);

    manager_->saveToken("secret");
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})"));
    gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, providersReply));
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(store_.isSignedIn());
    EXPECT_EQ(store_.profile()->availableMicros, 5'000'000);
    ASSERT_EQ(store_.activeAIProviders().size(), 1u);
    EXPECT_FALSE(store_.isRefreshing());

    // A provider list that fails keeps the old one; a server error keeps the state and says why.
    now_ += 60s;
    // The provider request fails while the profile succeeds, and the earlier one-provider list is
    // expected to remain.
    gateway_.route("GET", "/v1/ai/models", StubResponse::text(500, "x"));
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(store_.activeAIProviders().size(), 1u);
    gateway_.route("GET", "/v1/me", StubResponse::text(503, "maintenance"));
    // Captured before the clock moves, so an unchanged value proves the failed refresh stamped
    // nothing.
    const auto synced = store_.lastSyncedAt();
    now_ += 60s;
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(store_.isSignedIn());
    // The error text is built from the status and the body, here "HTTP 503: maintenance".
    EXPECT_EQ(store_.lastError(), "HTTP 503: maintenance");
    EXPECT_EQ(store_.lastSyncedAt(), synced);

    // A 401 signs out and clears the profile, but the provider list is expected to survive.
    gateway_.route("GET", "/v1/me", StubResponse::json(401, "{}"));
    ASSERT_TRUE(refreshed());
    EXPECT_FALSE(store_.isSignedIn());
    EXPECT_FALSE(store_.profile());
    EXPECT_EQ(store_.lastError(), VexoCreditsError::of(VexoCreditsError::Kind::unauthorized).errorDescription());
    EXPECT_EQ(store_.activeAIProviders().size(), 1u);
}

TEST_F(StoreTest, RefreshIfStaleFollowsTheAgeAndTheSharedTokenFile) {
    manager_->saveToken("secret");
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})"));
    gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, providersReply));
    // Nothing has been synced yet, so any maxAge counts as stale.
    ASSERT_TRUE(refreshedIfStale(300));  // never synced: refreshes
    EXPECT_EQ(profileRequests(), 1u);

    // 299 s is below the 300 s limit, so no new profile request is made.
    now_ += 299s;
    ASSERT_TRUE(refreshedIfStale(300));
    EXPECT_EQ(profileRequests(), 1u);

    // Another application signed out: the token is gone before the age limit.
    VexoCreditsAccountManager(folder_ / "Morvane", folder_ / "Ranker", gateway_.baseURL(), session_).clearLocalToken();
    ASSERT_TRUE(refreshedIfStale(300));
    EXPECT_FALSE(store_.isSignedIn());
    EXPECT_EQ(profileRequests(), 1u);

    // 299 + 300 s is past the limit, so the newly saved token leads to a second profile request.
    now_ += 300s;
    manager_->saveToken("secret");
    ASSERT_TRUE(refreshedIfStale(300));
    EXPECT_TRUE(store_.isSignedIn());
    EXPECT_EQ(profileRequests(), 2u);

    // The clock set back an hour: the last sync lies ahead of it, and is not taken as fresh for
    // the hour the clock needs to catch up.
    now_ -= 1h;
    ASSERT_TRUE(refreshedIfStale(300));
    EXPECT_EQ(profileRequests(), 3u);
    ASSERT_TRUE(refreshedIfStale(300));
    EXPECT_EQ(profileRequests(), 3u);
}

TEST_F(StoreTest, ARefreshAskedForDuringARefreshRunsAgainAfterIt) {
    // The first refresh reads "no token" slowly: the profile call of the token saved meanwhile
    // must still happen.
    manager_->saveToken("old");
    gateway_.route("GET", "/v1/me", [](const StubRequest& request) {
        // Only the "old" token is refused; every reply is delayed 300 ms so the first refresh is
        // still in flight when the token changes.
        if (request.header("Authorization") == "Bearer old") return StubResponse::json(401, "{}").after(300ms);
        return StubResponse::json(200, R"({"email":"new@x","available_micros":1})").after(300ms);
    });
    gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, providersReply));

    bool first = false;
    bool second = false;
    store_.refresh([&] { first = true; });
    // Waits until the first profile request is out before swapping the token, so the swap lands
    // mid-refresh.
    ASSERT_TRUE(gateway_.waitForRequests(1, 30s));
    manager_->saveToken("new");  // a sign-in ends while the first refresh waits
    // Asked for during a running refresh, this one is expected to run after it rather than merge
    // with it.
    store_.refresh([&] { second = true; });
    ASSERT_TRUE(drainUntil(first));
    // The first completion has run and the second has not, yet the store is already refreshing
    // again.
    EXPECT_FALSE(second);
    EXPECT_TRUE(store_.isRefreshing());  // the second one has started
    ASSERT_TRUE(drainUntil(second));
    EXPECT_TRUE(store_.isSignedIn());
    EXPECT_EQ(store_.profile()->email, "new@x");
    EXPECT_FALSE(store_.isRefreshing());
    // One profile request per token: 401 for "old", then 200 for "new".
    EXPECT_EQ(profileRequests(), 2u);
}

TEST_F(StoreTest, ACalledOffRefreshEndsItsRequestAndPublishesNothing) {
    // Every request's time-out is a minute here, so only the cancellation can end the hanging
    // request soon.
    const auto manager =
        std::make_shared<VexoCreditsAccountManager>(folder_ / "Morvane", folder_ / "Ranker", gateway_.baseURL(),
                                                    std::make_shared<test::RecordingHTTPSession>(1min));
    manager->saveToken("secret");
    // Never answers, so the request can only end by time-out or cancellation.
    gateway_.route("GET", "/v1/me", StubResponse::hang());
    std::chrono::steady_clock::time_point calledOff;
    {
        // A local store, so its destructor runs at the end of this block; no URL opener is given.
        VexoCreditsAccountStore store(manager, queue_, [this] { return now_; });
        bool done = false;
        // A nonzero id means a refresh was started; that id is what `cancelRefresh` matches.
        const auto id = store.refreshIfStale(300, [&] { done = true; });
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(gateway_.waitForRequests(1, 30s));
        store.cancelRefresh(id + 1);  // not the running one
        EXPECT_TRUE(store.isRefreshing());

        // The matching id ends the refresh at once and runs its completion synchronously, before
        // any drain.
        store.cancelRefresh(id);
        EXPECT_FALSE(store.isRefreshing());
        EXPECT_TRUE(done) << "its completion runs";
        store.cancelRefresh(id);  // ended already: nothing
        // Runs any job posted late by the cancelled refresh; none may change the state.
        queue_->drain();
        EXPECT_FALSE(store.lastError()) << "a cancellation is no failure";
        EXPECT_FALSE(store.lastSyncedAt());
        EXPECT_FALSE(store.isSignedIn());
        calledOff = std::chrono::steady_clock::now();
    }  // waits for the refresh's thread
    // Measured after the destructor's wait for the refresh thread.
    EXPECT_LT(std::chrono::steady_clock::now() - calledOff, 20s) << "the request ended with the cancellation";
}

TEST_F(StoreTest, ARefreshAskedForWhileTheCalledOffOneRanStillRuns) {
    manager_->saveToken("secret");
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})").after(200ms));
    gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, providersReply));
    // No completion is given; only the returned id is used.
    const auto id = store_.refreshIfStale(300);
    ASSERT_NE(id, 0u);
    // Returns 0 when it starts nothing.
    EXPECT_EQ(store_.refreshIfStale(300), 0u) << "nothing new starts while one runs";
    ASSERT_TRUE(gateway_.waitForRequests(1, 30s));
    bool asked = false;
    store_.refresh([&] { asked = true; });  // say, a refresh button pressed meanwhile

    // Cancelling the running refresh starts the one queued behind it straight away.
    store_.cancelRefresh(id);
    EXPECT_TRUE(store_.isRefreshing()) << "the refresh asked for meanwhile has started";
    ASSERT_TRUE(drainUntil(asked));
    EXPECT_TRUE(store_.isSignedIn());
    EXPECT_EQ(store_.profile()->availableMicros, 5'000'000);
    // One request from the cancelled refresh and one from the queued refresh.
    EXPECT_EQ(profileRequests(), 2u);
}

TEST_F(StoreTest, LiveBalanceNeedsASavedToken) {
    // Without a saved token the live balance is ignored entirely.
    store_.applyLiveBillingBalance(std::nullopt, 1500);
    EXPECT_FALSE(store_.isSignedIn());
    EXPECT_FALSE(store_.profile());
    EXPECT_FALSE(store_.lastSyncedAt());

    manager_->saveToken("secret");
    // Infinite dollars with no credits give no usable balance, so no profile is made.
    store_.applyLiveBillingBalance(std::numeric_limits<double>::infinity(), std::nullopt);
    EXPECT_FALSE(store_.profile());
    // 1500 credits become 1,500,000 micros, at 1000 micros per credit, and count as a low balance.
    store_.applyLiveBillingBalance(std::nullopt, 1500);
    ASSERT_TRUE(store_.profile());
    EXPECT_EQ(store_.profile()->availableMicros, 1'500'000);
    EXPECT_TRUE(store_.profile()->lowBalance);
    EXPECT_TRUE(store_.isSignedIn());
    EXPECT_EQ(store_.lastSyncedAt(), now_);
    // 2.5 dollars become 2,500,000 micros, so one dollar is 1,000,000 micros.
    store_.applyLiveBillingBalance(2.5, std::nullopt);
    EXPECT_EQ(store_.profile()->availableMicros, 2'500'000);
}

TEST_F(StoreTest, HealthLevels) {
    auto profileWith = [](std::int64_t available, bool low, std::optional<VexoAppBudgetStatus> current,
                          std::optional<std::vector<VexoAppBudgetStatus>> caps,
                          std::optional<std::vector<VexoBudgetWarning>> warnings) {
        VexoCreditAccountProfile p;
        p.availableMicros = available;
        p.lowBalance = low;
        p.currentAppBudget = std::move(current);
        p.appBudgets = std::move(caps);
        p.budgetWarnings = std::move(warnings);
        return p;
    };
    // Builds a budget with a daily limit and today's spending; every other field is empty or
    // false.
    auto cap = [](std::string app, std::optional<double> daily, double spent) {
        return VexoAppBudgetStatus{std::move(app), daily, {}, spent, 0, {}, {}, false, false, {}};
    };
    const VexoBudgetWarning info{"k", "info", {}, "m"};
    // Severity "CRITICAL" makes a warning critical; "info" yields only a warning level.
    const VexoBudgetWarning critical{"k", "CRITICAL", {}, "m"};

    // Daily ratios are spent / limit: 8 / 10 = 0.8 reaches warning, 7.99 / 10 does not, and a
    // limit of 0 counts as no limit.
    const struct {
        const char* name;
        VexoCreditAccountProfile profile;
        Health health;
    } cases[] = {
        {"no balance", profileWith(0, false, {}, {}, {}), Health::critical},
        {"plenty", profileWith(9, false, {}, {}, {}), Health::healthy},
        {"plain warning", profileWith(9, false, {}, {}, std::vector{info}), Health::warning},
        {"critical warning", profileWith(9, false, {}, {}, std::vector{critical}), Health::critical},
        {"low balance", profileWith(9, true, {}, {}, {}), Health::warning},
        {"daily at 0.8", profileWith(9, false, cap("x", 10.0, 8), {}, {}), Health::warning},
        {"daily below 0.8", profileWith(9, false, cap("x", 10.0, 7.99), {}, {}), Health::healthy},
        {"limit 0", profileWith(9, false, cap("x", 0.0, 7.99), {}, {}), Health::healthy},
        {"cap by name", profileWith(9, false, {}, std::vector{cap("other", 10.0, 9), cap("MORVANE", 10.0, 9)}, {}),
         Health::warning},
        {"exceeded", profileWith(9, false, VexoAppBudgetStatus{"x", {}, {}, 0, 0, {}, {}, false, true, {}}, {}, {}),
         Health::critical},
    };
    manager_->saveToken("secret");
    for (const auto& c : cases) {
        // Each case profile is served through its own JSON encoding. The provider request fails,
        // so only the profile decides the level.
        gateway_.route("GET", "/v1/me", StubResponse::json(200, toJSON(c.profile).dump()));
        gateway_.route("GET", "/v1/ai/models", StubResponse::json(500, ""));
        ASSERT_TRUE(refreshed());
        EXPECT_EQ(store_.healthStatus(), c.health) << c.name;
    }
    // The current cap with an empty name still counts; the name falls back to the application's.
    gateway_.route("GET", "/v1/me",
                   StubResponse::json(200, toJSON(profileWith(9, false, cap("", 10.0, 9), {}, {})).dump()));
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(store_.currentAppName(), "Morvane");
    EXPECT_EQ(store_.currentAppBudget()->app, "");
    // 9 of 10 spent is at least 0.8, so the nameless current budget still raises a warning.
    EXPECT_TRUE(store_.hasWarningOrAlert());

    // Signed out by the gateway: disconnected.
    gateway_.route("GET", "/v1/me", StubResponse::json(401, "{}"));
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(store_.healthStatus(), Health::disconnected);
}

TEST_F(StoreTest, CapOperationsPortalPagesAndSignOut) {
    manager_->saveToken("secret");
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})"));
    gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, providersReply));
    // Delayed 200 ms so the first save is still in flight while the next calls arrive.
    gateway_.route("PUT", "/v1/app-budgets", StubResponse::json(200, R"({"app":"Morvane"})").after(200ms));

    std::vector<bool> results;
    // A blank name is expected to be sent as the application's name, as the request body check
    // below shows.
    store_.saveAppBudget(std::string("   "), 10.0, std::nullopt, std::nullopt, [&](bool ok) { results.push_back(ok); });
    // A save asked for while another is running reports false synchronously.
    store_.saveAppBudget(std::string("x"), 1.0, std::nullopt, std::nullopt, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});  // the second one is refused at once
    bool done = false;
    // A delete is refused the same way during a save; `done` becomes true only if `ok` is false.
    store_.deleteAppBudget(std::nullopt, [&](bool ok) { done = !ok; });
    EXPECT_TRUE(done);
    done = false;
    const auto before = results.size();
    // Drains until the first save's result arrives.
    while (results.size() == before) {
        queue_->waitForJob(50ms);
        queue_->drain();
    }
    EXPECT_EQ(results.back(), true);
    EXPECT_FALSE(store_.isSavingBudget());
    EXPECT_TRUE(store_.isSignedIn());  // the save refreshed the account
    // The PUT is the first recorded request, because no refresh ran before it.
    EXPECT_EQ(nlohmann::json::parse(gateway_.requests().at(0).body).at("app"), "Morvane");

    // With no name given, the delete targets the application's name in the path.
    gateway_.route("DELETE", "/v1/app-budgets/Morvane", StubResponse::text(500, "nope"));
    store_.deleteAppBudget(std::nullopt, [&](bool ok) {
        results.push_back(ok);
        done = true;
    });
    ASSERT_TRUE(drainUntil(done));
    EXPECT_EQ(results.back(), false);
    EXPECT_EQ(store_.lastError(), "HTTP 500: nope");

    store_.openTopUpPage(VexoLanguage::tr);
    store_.openBudgetsPage(VexoLanguage::en);
    const std::string portal(VexoCreditsAccountManager::defaultPortalURL);
    // The Turkish top-up page and the English usage page are both opened through the injected
    // opener.
    EXPECT_EQ(opened_, (std::vector<std::string>{portal + "/kredi", portal + "/en/usage"}));

    gateway_.route("POST", "/v1/logout", StubResponse::json(200, "{}"));
    now_ += 5s;
    done = false;
    // Sign-out clears the profile, providers, error and saved token, and stamps the clock that was
    // advanced by 5 s.
    store_.signOut([&] { done = true; });
    ASSERT_TRUE(drainUntil(done));
    EXPECT_FALSE(store_.isSignedIn());
    EXPECT_FALSE(store_.profile());
    EXPECT_TRUE(store_.activeAIProviders().empty());
    EXPECT_EQ(store_.lastSyncedAt(), now_);
    EXPECT_FALSE(store_.lastError());
    EXPECT_FALSE(manager_->savedToken());
}

}  // namespace
}  // namespace vexo
