#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "VexoKit/Cloud/HTTPCancellation.hpp"
#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoCreditsHealthStatus.hpp"
#include "VexoKit/Cloud/VexoDeviceSignInStart.hpp"
#include "VexoKit/Cloud/VexoGatewayAIProvider.hpp"
#include "VexoKit/Cloud/VexoSignInCancellation.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// The credits account as views see it: published state on the main thread, changed only by
/// the store's own operations. Use it on the main thread only. Every gateway call and token-file
/// access goes through the manager on a background thread; its result comes back through the
/// main queue. Operations never throw: failures become `lastError`, already in the interface
/// language; asynchronous operations report their end through a completion on the main thread.
class VexoCreditsAccountStore {
public:
    enum class Property {
        isSignedIn,
        profile,
        activeAIProviders,
        isRefreshing,
        isSigningIn,
        isSavingBudget,
        pendingConnectURL,
        pendingDeviceSignIn,
        lastSyncedAt,
        lastError,
    };
    /// Called on the main thread after a published property changed.
    using Observer = std::function<void(Property)>;
    using Clock = std::function<Date()>;
    /// Opens a web page in the user's browser.
    using URLOpener = std::function<void(const std::string& url)>;
    /// The device flow's wait between polls: false when the flow was cancelled meanwhile.
    using Sleeper = std::function<bool(std::chrono::milliseconds, const VexoSignInCancellation&)>;

    /// No clock: the system clock. No opener: the manager's (the desktop's browser, web pages
    /// only). No sleeper: a wait that a cancel ends at once.
    VexoCreditsAccountStore(std::shared_ptr<VexoCreditsAccountManager> manager, std::shared_ptr<MainQueue> mainQueue,
                            Clock clock = {}, URLOpener openURL = {}, Sleeper sleep = {});
    /// Cancels a running sign-in and waits for running background calls; their results are dropped.
    ~VexoCreditsAccountStore();
    VexoCreditsAccountStore(const VexoCreditsAccountStore&) = delete;
    VexoCreditsAccountStore& operator=(const VexoCreditsAccountStore&) = delete;

    bool isSignedIn() const { return isSignedIn_; }
    const std::optional<VexoCreditAccountProfile>& profile() const { return profile_; }
    const std::vector<VexoGatewayAIProvider>& activeAIProviders() const { return activeAIProviders_; }
    bool isRefreshing() const { return isRefreshing_; }
    bool isSigningIn() const { return isSigningIn_; }
    bool isSavingBudget() const { return isSavingBudget_; }
    const std::optional<std::string>& pendingConnectURL() const { return pendingConnectURL_; }
    const std::optional<VexoDeviceSignInStart>& pendingDeviceSignIn() const { return pendingDeviceSignIn_; }
    const std::optional<Date>& lastSyncedAt() const { return lastSyncedAt_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::shared_ptr<VexoCreditsAccountManager>& manager() const { return manager_; }

    std::size_t addObserver(Observer observer);
    void removeObserver(std::size_t token);

    /// The gateway's name of this application's cap: the current cap's non-empty `app`, else the
    /// application's own name.
    std::string currentAppName() const;
    /// The profile's current cap, else the first cap named like the application (letter case
    /// ignored).
    std::optional<VexoAppBudgetStatus> currentAppBudget() const;
    std::vector<VexoBudgetWarning> budgetWarnings() const;
    VexoCreditsHealthStatus healthStatus() const;
    bool hasWarningOrAlert() const;

    /// Reads the saved token and, with one, the profile and then the provider list. Asked for
    /// while a refresh runs, it runs once more after that one (completion after the second).
    void refresh(std::function<void()> completion = {});
    /// Refreshes when none ran yet, when the last one is `maxAgeSeconds` old or stamped ahead of
    /// the clock (which was set back since), or when the token file no longer agrees with
    /// `isSignedIn` (another application signed in or out). Does nothing while a refresh runs.
    /// `completion` runs when nothing more is to be done. Returns the id of the refresh it
    /// started, for cancelRefresh(), or 0 when it started none.
    std::uint64_t refreshIfStale(double maxAgeSeconds, std::function<void()> completion = {});
    /// Calls off refresh `id` while it runs: its requests end at once and nothing more of it is
    /// published, no error either; `isRefreshing` clears, its completions run, and a refresh asked
    /// for meanwhile starts. Any other id (one that ended, or 0) changes nothing.
    void cancelRefresh(std::uint64_t id);
    /// Applies a balance reported with a chat reply (non-finite values count as absent). Does
    /// nothing without a saved token, so a signed-out store is never shown signed in.
    void applyLiveBillingBalance(std::optional<double> availableUSD, std::optional<double> creditsAvailable);

    /// Saves this application's cap (a blank `app` means currentAppName()), then refreshes.
    /// Reports false at once while another cap operation runs.
    void saveAppBudget(const std::optional<std::string>& app, std::optional<double> dailyLimitCredits,
                       std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
                       std::function<void(bool)> completion = {});
    void deleteAppBudget(const std::optional<std::string>& app, std::function<void(bool)> completion = {});

    void openTopUpPage(VexoLanguage language);
    void openBudgetsPage(VexoLanguage language);

    /// Stops a running sign-in and clears its published values; `lastError` stays. The stopped
    /// flow's late steps touch nothing.
    void cancelPendingSignIn();
    /// The browser sign-in (180 s) on the profile's portal (else the default one); the connect
    /// page is published in `pendingConnectURL` while the flow waits.
    void startOneClickSignIn();
    /// The device sign-in: the code is published in `pendingDeviceSignIn`, the verification page
    /// opened, and the gateway polled every `interval` (at least 3 s, +3 s on slow-down up to 20 s)
    /// until approval, denial, expiry or max(expiresIn, 60) s.
    void startDeviceSignIn();
    /// Saves a pasted connection code (trimmed) and refreshes; reports `isSignedIn` afterwards, or
    /// false at once for a blank code.
    void saveManualToken(const std::string& text, std::function<void(bool)> completion = {});
    /// Cancels a sign-in, tells the gateway and removes the token; always ends signed out.
    void signOut(std::function<void()> completion = {});

private:
    template <class T>
    void set(T& field, T value, Property property);
    void announce(Property property);
    /// Runs `work` on a background thread of its own.
    void background(std::function<void()> work);
    /// Posts a job to the main thread that runs only while the store still exists.
    using Poster = std::function<void(std::function<void()>)>;
    Poster poster() const;
    void finishRefresh(std::vector<std::function<void()>> completions);
    void runBudgetOperation(std::function<void(VexoCreditsAccountManager&)> call, std::function<void(bool)> completion);
    void openPortalPage(const std::optional<std::string>& url);
    /// Starts a flow: cancels the running one, publishes the start and returns its id and token.
    std::pair<std::uint64_t, std::shared_ptr<VexoSignInCancellation>> beginSignIn();
    /// The end of flow `id`, when it is still the running one.
    void endSignIn(std::uint64_t id);
    static std::string describe(const std::exception& error);

    std::shared_ptr<VexoCreditsAccountManager> manager_;
    std::shared_ptr<MainQueue> mainQueue_;
    Clock clock_;
    URLOpener openURL_;
    Sleeper sleep_;

    bool isSignedIn_ = false;
    std::optional<VexoCreditAccountProfile> profile_;
    std::vector<VexoGatewayAIProvider> activeAIProviders_;
    bool isRefreshing_ = false;
    bool isSigningIn_ = false;
    bool isSavingBudget_ = false;
    std::optional<std::string> pendingConnectURL_;
    std::optional<VexoDeviceSignInStart> pendingDeviceSignIn_;
    std::optional<Date> lastSyncedAt_;
    std::optional<std::string> lastError_;

    std::uint64_t signInFlow_ = 0;
    std::shared_ptr<VexoSignInCancellation> activeSignIn_;

    /// The running refresh (0: none) and the cancellation of its requests; a result posted by
    /// any other refresh is dropped.
    std::uint64_t runningRefresh_ = 0;
    std::uint64_t lastRefresh_ = 0;
    std::shared_ptr<HTTPCancellation> refreshCancellation_;
    std::vector<std::function<void()>> refreshCompletions_;
    bool refreshAgain_ = false;
    std::vector<std::function<void()>> followUpCompletions_;

    std::size_t nextObserver_ = 1;
    std::map<std::size_t, Observer> observers_;

    struct Worker {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::vector<Worker> workers_;
    /// Lives as long as the store; posted jobs hold it weakly.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace vexo
