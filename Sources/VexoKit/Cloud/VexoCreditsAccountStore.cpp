/*
 * Keeps the credits account state the interface shows (signed-in flag, profile, AI providers, last
 * sync, last error, busy flags) and turns the manager's blocking calls into background work. Each
 * manager call runs on its own thread from background(). Results come back through poster() onto
 * the main queue, and only the main thread changes fields. Every field change goes through set(),
 * which tells observers only when the value really changes. Refreshes and sign-in flows each carry
 * an id (runningRefresh_, signInFlow_), so a result that arrives after its flow was cancelled or
 * replaced publishes nothing.
 */
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"

#include <algorithm>
#include <utility>

#include "VexoKit/Cloud/HTTPError.hpp"
#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

// Empty callbacks get defaults: the system clock, the manager's own openURL, and a sleeper that
// waits on the sign-in cancellation. The sleeper's result is what the device poll loop reads:
// false there means the wait ended by cancellation.
VexoCreditsAccountStore::VexoCreditsAccountStore(std::shared_ptr<VexoCreditsAccountManager> manager,
                                                 std::shared_ptr<MainQueue> mainQueue, Clock clock, URLOpener openURL,
                                                 Sleeper sleep)
    : manager_(std::move(manager)),
      mainQueue_(std::move(mainQueue)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      openURL_(openURL ? std::move(openURL)
                       : URLOpener([manager = manager_](const std::string& url) { manager->openURL(url); })),
      sleep_(sleep ? std::move(sleep)
                   : Sleeper([](std::chrono::milliseconds duration, const VexoSignInCancellation& c) {
                         return c.waitFor(duration);
                     })) {}

// The order matters: cancel first so a sign-in thread stops waiting, then drop the lifetime so
// already-queued main-thread jobs run nothing, then join every worker.
VexoCreditsAccountStore::~VexoCreditsAccountStore() {
    // A sign-in may wait minutes for the browser: stop it rather than wait for it.
    if (activeSignIn_) activeSignIn_->cancel();
    // Every poster() job checks a weak pointer to this, so after the reset no job touches the
    // store being destroyed.
    lifetime_.reset();
    for (auto& worker : workers_) {
        if (worker.thread.joinable()) worker.thread.join();
    }
}

// Tokens come from a counter that only grows, so a removed observer's token is not handed out
// again, and removeObserver of an unknown token does nothing.
std::size_t VexoCreditsAccountStore::addObserver(Observer observer) {
    const auto token = nextObserver_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void VexoCreditsAccountStore::removeObserver(std::size_t token) {
    observers_.erase(token);
}

void VexoCreditsAccountStore::announce(Property property) {
    // Works on a copy, so an observer may add or remove observers, itself included, while it is
    // being called.
    const auto observersNow = observers_;
    for (const auto& [token, observer] : observersNow) observer(property);
}

template <class T>
void VexoCreditsAccountStore::set(T& field, T value, Property property) {
    // Equal values return early, so setting a field to what it already holds sends no
    // announcement.
    if (field == value) return;
    field = std::move(value);
    announce(property);
}

void VexoCreditsAccountStore::background(std::function<void()> work) {
    // Finished workers are reaped before a new one starts. A worker sets done only after its work
    // returns, so its join waits at most for the thread's last instructions.
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.done->load()) return false;
        worker.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({done, std::jthread([work = std::move(work), done] {
                            work();
                            done->store(true);
                        })});
}

VexoCreditsAccountStore::Poster VexoCreditsAccountStore::poster() const {
    // Made on the main thread, so background work never reads the store's members.
    return [queue = mainQueue_, alive = std::weak_ptr<int>(lifetime_)](std::function<void()> job) {
        queue->post([alive, job = std::move(job)] {
            if (alive.lock()) job();
        });
    };
}

// Credits errors give their own user-facing description; every other exception gives what().
std::string VexoCreditsAccountStore::describe(const std::exception& error) {
    if (const auto* credits = dynamic_cast<const VexoCreditsError*>(&error)) return credits->errorDescription();
    return error.what();
}

// A name from the profile's current app budget wins over the application identity the manager was
// given.
std::string VexoCreditsAccountStore::currentAppName() const {
    if (profile_ && profile_->currentAppBudget && !profile_->currentAppBudget->app.empty())
        return profile_->currentAppBudget->app;
    return VexoCreditsAccountManager::currentAppName();
}

// Prefers the gateway's own pick, then the first cap whose app matches the manager's app name
// ignoring case. An account with caps for "morvane" and "Other" gives the first when the name is
// "Morvane".
std::optional<VexoAppBudgetStatus> VexoCreditsAccountStore::currentAppBudget() const {
    if (!profile_) return std::nullopt;
    if (profile_->currentAppBudget) return profile_->currentAppBudget;
    if (!profile_->appBudgets) return std::nullopt;
    const std::string own = VexoCreditsAccountManager::currentAppName();
    for (const auto& budget : *profile_->appBudgets) {
        if (UnicodeText::equalsIgnoringCase(budget.app, own)) return budget;
    }
    return std::nullopt;
}

std::vector<VexoBudgetWarning> VexoCreditsAccountStore::budgetWarnings() const {
    if (!profile_ || !profile_->budgetWarnings) return {};
    return *profile_->budgetWarnings;
}

// Checks run from worst to best: disconnected, then critical (under 1 micro available, cap
// exceeded, or any critical warning), then warning, then healthy. For example, a cap with a daily
// ratio of 0.85 gives warning even with a large balance.
VexoCreditsHealthStatus VexoCreditsAccountStore::healthStatus() const {
    if (!isSignedIn_ || !profile_) return VexoCreditsHealthStatus::disconnected;
    const auto cap = currentAppBudget();
    const auto warnings = budgetWarnings();
    if (profile_->availableMicros < 1) return VexoCreditsHealthStatus::critical;
    if (cap && cap->exceeded) return VexoCreditsHealthStatus::critical;
    if (std::any_of(warnings.begin(), warnings.end(), [](const auto& w) { return w.isCritical(); }))
        return VexoCreditsHealthStatus::critical;
    auto high = [](std::optional<double> ratio) { return ratio && *ratio >= 0.8; };
    // With a cap, a daily or monthly ratio of 0.8 or more, nearLimit or a low balance warns.
    // Without a cap, only the low balance can warn here.
    if (cap ? (high(cap->effectiveDailyRatio()) || cap->nearLimit || profile_->lowBalance ||
               high(cap->effectiveMonthlyRatio()))
            : profile_->lowBalance)
        return VexoCreditsHealthStatus::warning;
    // Non-critical warnings still give warning even when no ratio or balance flag is set.
    if (!warnings.empty()) return VexoCreditsHealthStatus::warning;
    return VexoCreditsHealthStatus::healthy;
}

bool VexoCreditsAccountStore::hasWarningOrAlert() const {
    const auto status = healthStatus();
    return status == VexoCreditsHealthStatus::warning || status == VexoCreditsHealthStatus::critical;
}

// Only one refresh runs at a time. A call made meanwhile does not join the running one: it asks
// for one more pass, and its completion runs after that pass.
void VexoCreditsAccountStore::refresh(std::function<void()> completion) {
    if (isRefreshing_) {
        // A sign-in that ends while a refresh reads the old token must still be seen: run again.
        refreshAgain_ = true;
        if (completion) followUpCompletions_.push_back(std::move(completion));
        return;
    }
    set(isRefreshing_, true, Property::isRefreshing);
    if (completion) refreshCompletions_.push_back(std::move(completion));
    // Each refresh gets a fresh id. finishRefresh and cancelRefresh compare against
    // runningRefresh_, so 0 means none is running.
    const std::uint64_t id = ++lastRefresh_;
    runningRefresh_ = id;
    auto cancellation = std::make_shared<HTTPCancellation>();
    refreshCancellation_ = cancellation;

    // Each step on the main thread belongs to this refresh only: one called off meanwhile, or
    // followed by another, publishes nothing more.
    background([this, manager = manager_, onMain = poster(), id, cancellation] {
        // Wraps every main-thread step of this refresh: the step is dropped once runningRefresh_
        // has moved on, either by finishing, by cancelRefresh or by a newer refresh.
        const auto ours = [this, id, onMain](std::function<void()> job) {
            onMain([this, id, job = std::move(job)] {
                if (runningRefresh_ == id) job();
            });
        };
        // No saved token means signed out. State is cleared and stamped as synced without any
        // request, so refreshIfStale won't retry at once.
        const auto token = manager->savedToken();
        if (!token) {
            ours([this] {
                set(isSignedIn_, false, Property::isSignedIn);
                set(profile_, std::optional<VexoCreditAccountProfile>(), Property::profile);
                set(activeAIProviders_, std::vector<VexoGatewayAIProvider>(), Property::activeAIProviders);
                set(lastSyncedAt_, std::optional<Date>(clock_()), Property::lastSyncedAt);
                set(lastError_, std::optional<std::string>(), Property::lastError);
                finishRefresh(std::exchange(refreshCompletions_, {}));
            });
            return;
        }
        // The profile is published as soon as it arrives, before the provider list is asked for.
        // Only this step can end the refresh with an error.
        try {
            auto profile = manager->fetchProfile(std::nullopt, cancellation.get());
            ours([this, profile = std::move(profile)]() mutable {
                set(profile_, std::optional<VexoCreditAccountProfile>(std::move(profile)), Property::profile);
                set(isSignedIn_, true, Property::isSignedIn);
                set(lastSyncedAt_, std::optional<Date>(clock_()), Property::lastSyncedAt);
                set(lastError_, std::optional<std::string>(), Property::lastError);
            });
        } catch (const std::exception& error) {
            // Only a 401-style failure counts as signed out. Network or decoding errors keep the
            // last profile and the signed-in flag and just show the error.
            const bool unauthorized = [&] {
                const auto* credits = dynamic_cast<const VexoCreditsError*>(&error);
                return credits != nullptr && credits->kind() == VexoCreditsError::Kind::unauthorized;
            }();
            ours([this, unauthorized, text = describe(error)] {
                if (unauthorized) {
                    set(isSignedIn_, false, Property::isSignedIn);
                    set(profile_, std::optional<VexoCreditAccountProfile>(), Property::profile);
                }
                set(lastError_, std::optional<std::string>(text), Property::lastError);
                finishRefresh(std::exchange(refreshCompletions_, {}));
            });
            return;
        }
        // The provider list is optional: a failure leaves it absent and the earlier list stays.
        std::optional<std::vector<VexoGatewayAIProvider>> providers;
        try {
            providers = manager->fetchAvailableAIProviders(std::nullopt, cancellation.get()).providers;
        } catch (const std::exception&) {
            // The list from an earlier refresh stays.
        }
        ours([this, providers = std::move(providers)]() mutable {
            if (providers) set(activeAIProviders_, std::move(*providers), Property::activeAIProviders);
            finishRefresh(std::exchange(refreshCompletions_, {}));
        });
    });
}

// runningRefresh_ is cleared first, so any late step of this refresh is dropped. Completions run
// with isRefreshing_ already false, so one may start a new refresh itself.
void VexoCreditsAccountStore::finishRefresh(std::vector<std::function<void()>> completions) {
    runningRefresh_ = 0;
    refreshCancellation_.reset();
    set(isRefreshing_, false, Property::isRefreshing);
    for (auto& completion : completions) completion();
    // The extra pass asked for during this refresh starts here. Its completions are the ones that
    // were waiting, gathered into a single completion.
    if (refreshAgain_) {
        refreshAgain_ = false;
        auto waiting = std::exchange(followUpCompletions_, {});
        refresh([waiting = std::move(waiting)] {
            for (const auto& completion : waiting) completion();
        });
    }
}

// Acts only on the refresh still running. runningRefresh_ being that id means refreshCancellation_
// is set, because finishRefresh clears both together.
void VexoCreditsAccountStore::cancelRefresh(std::uint64_t id) {
    if (id == 0 || id != runningRefresh_) return;
    refreshCancellation_->cancel();
    finishRefresh(std::exchange(refreshCompletions_, {}));
}

// Returns the id of the refresh it starts, for cancelRefresh, or 0 when nothing starts. In that
// case the completion runs at once, even while another refresh is still running.
std::uint64_t VexoCreditsAccountStore::refreshIfStale(double maxAgeSeconds, std::function<void()> completion) {
    const auto started = [this, &completion] {
        refresh(std::move(completion));
        return runningRefresh_;
    };
    if (isRefreshing_) {
        if (completion) completion();
        return 0;
    }
    // Example: maxAgeSeconds 300 with a sync 400 s ago refreshes, and so does one 120 s ago when a
    // token has since appeared or gone. One 120 s ago with a matching token does not.
    if (!lastSyncedAt_) return started();
    // A sync stamped ahead of the clock (the clock was set back since) is as good as stale: the
    // clock may stay behind it for as long as it was set back.
    const double age = secondsBetween(*lastSyncedAt_, clock_());
    if (age >= maxAgeSeconds || age < 0) return started();
    // Reads the account file on the calling thread to see whether the token's presence still
    // matches isSignedIn_.
    const bool hasToken = manager_->savedToken().has_value();
    if (hasToken != isSignedIn_) return started();
    if (completion) completion();
    return 0;
}

// Folds a balance pushed from elsewhere into the profile without a request, and stamps it as a
// sync.
void VexoCreditsAccountStore::applyLiveBillingBalance(std::optional<double> availableUSD,
                                                      std::optional<double> creditsAvailable) {
    // Infinite or NaN amounts are treated as not given. If both end up absent, nothing changes.
    if (availableUSD && !std::isfinite(*availableUSD)) availableUSD.reset();
    if (creditsAvailable && !std::isfinite(*creditsAvailable)) creditsAvailable.reset();
    if (!availableUSD && !creditsAvailable) return;
    // Without a saved token a balance can't mark the store signed in. With one, a missing profile
    // is built from the balance alone.
    if (!manager_->savedToken()) return;
    auto updated = profile_ ? std::optional(profile_->updatingBalance(availableUSD, creditsAvailable))
                            : VexoCreditAccountProfile::fromLiveBalance(availableUSD, creditsAvailable);
    set(profile_, std::move(updated), Property::profile);
    set(isSignedIn_, true, Property::isSignedIn);
    set(lastSyncedAt_, std::optional<Date>(clock_()), Property::lastSyncedAt);
}

// One budget change at a time: a call made while one is saving reports false at once and sends
// nothing.
void VexoCreditsAccountStore::runBudgetOperation(std::function<void(VexoCreditsAccountManager&)> call,
                                                 std::function<void(bool)> completion) {
    auto report = [completion](bool ok) {
        if (completion) completion(ok);
    };
    if (isSavingBudget_) return report(false);
    set(isSavingBudget_, true, Property::isSavingBudget);
    background([this, manager = manager_, onMain = poster(), call = std::move(call), report] {
        std::optional<std::string> failure;
        try {
            call(*manager);
        } catch (const std::exception& error) {
            failure = describe(error);
        }
        // On failure the error shows and the flag drops. On success the error clears and a refresh
        // runs first, so isSavingBudget_ stays true until the new caps are loaded, then true is
        // reported.
        onMain([this, failure, report] {
            if (failure) {
                set(lastError_, failure, Property::lastError);
                set(isSavingBudget_, false, Property::isSavingBudget);
                return report(false);
            }
            set(lastError_, std::optional<std::string>(), Property::lastError);
            refresh([this, report] {
                set(isSavingBudget_, false, Property::isSavingBudget);
                report(true);
            });
        });
    });
}

void VexoCreditsAccountStore::saveAppBudget(const std::optional<std::string>& app,
                                            std::optional<double> dailyLimitCredits,
                                            std::optional<double> monthlyLimitCredits,
                                            std::optional<double> lowBalanceThresholdCredits,
                                            std::function<void(bool)> completion) {
    // A blank or absent app name means this application, decided here on the main thread from the
    // current profile before the work leaves it.
    const std::string trimmed(UnicodeText::trimWhitespaceAndNewlines(app.value_or("")));
    const std::string name = trimmed.empty() ? currentAppName() : trimmed;
    runBudgetOperation(
        [=](VexoCreditsAccountManager& manager) {
            manager.saveAppBudget(name, dailyLimitCredits, monthlyLimitCredits, lowBalanceThresholdCredits);
        },
        std::move(completion));
}

void VexoCreditsAccountStore::deleteAppBudget(const std::optional<std::string>& app,
                                              std::function<void(bool)> completion) {
    const std::string trimmed(UnicodeText::trimWhitespaceAndNewlines(app.value_or("")));
    const std::string name = trimmed.empty() ? currentAppName() : trimmed;
    runBudgetOperation([=](VexoCreditsAccountManager& manager) { manager.deleteAppBudget(name); },
                       std::move(completion));
}

// An absent URL (the portal base was not a URL) opens nothing.
void VexoCreditsAccountStore::openPortalPage(const std::optional<std::string>& url) {
    if (url && openURL_) openURL_(*url);
}

// The profile's portal wins; signed out, the default portal is used.
void VexoCreditsAccountStore::openTopUpPage(VexoLanguage language) {
    const std::string base = profile_ ? profile_->portalUrl : std::string(VexoCreditsAccountManager::defaultPortalURL);
    openPortalPage(VexoCreditsAccountManager::topUpURL(base, language));
}

void VexoCreditsAccountStore::openBudgetsPage(VexoLanguage language) {
    const std::string base = profile_ ? profile_->portalUrl : std::string(VexoCreditsAccountManager::defaultPortalURL);
    openPortalPage(VexoCreditsAccountManager::budgetsURL(base, language));
}

// Stops the running flow's wait and clears everything it showed. Nothing is restored for it,
// because the counter change makes its later main-thread steps no-ops.
void VexoCreditsAccountStore::cancelPendingSignIn() {
    if (activeSignIn_) activeSignIn_->cancel();
    activeSignIn_.reset();
    ++signInFlow_;  // the stopped flow's late steps no longer match
    set(isSigningIn_, false, Property::isSigningIn);
    set(pendingConnectURL_, std::optional<std::string>(), Property::pendingConnectURL);
    set(pendingDeviceSignIn_, std::optional<VexoDeviceSignInStart>(), Property::pendingDeviceSignIn);
}

// Any sign-in is stopped first. The gateway call blocks a worker, and local state is cleared only
// after the manager has removed the token.
void VexoCreditsAccountStore::signOut(std::function<void()> completion) {
    cancelPendingSignIn();
    background([this, manager = manager_, onMain = poster(), completion = std::move(completion)] {
        manager->signOut();
        onMain([this, completion] {
            set(isSignedIn_, false, Property::isSignedIn);
            set(profile_, std::optional<VexoCreditAccountProfile>(), Property::profile);
            set(activeAIProviders_, std::vector<VexoGatewayAIProvider>(), Property::activeAIProviders);
            set(lastSyncedAt_, std::optional<Date>(clock_()), Property::lastSyncedAt);
            set(lastError_, std::optional<std::string>(), Property::lastError);
            if (completion) completion();
        });
    });
}

namespace {

/// A flow that ended because it was cancelled reports nothing.
bool isCancellation(const std::exception& error, const VexoSignInCancellation& cancellation) {
    // A fired cancellation wins over whatever error it caused, so a cancelled flow never shows an
    // error text.
    if (cancellation.isCancelled()) return true;
    if (const auto* credits = dynamic_cast<const VexoCreditsError*>(&error))
        return credits->kind() == VexoCreditsError::Kind::signInCancelled;
    if (const auto* http = dynamic_cast<const HTTPError*>(&error)) return http->kind() == HTTPError::Kind::cancelled;
    return false;
}

std::string deviceDeniedText() {
    return vexoText("Device connection was denied.", "Cihaz bağlantısı reddedildi.", VexoLanguage::current());
}

std::string deviceExpiredText() {
    return vexoText("Device approval code expired.", "Onay kodunun süresi doldu.", VexoLanguage::current());
}

}  // namespace

// The id handed out is the counter after cancelPendingSignIn moved it on, so it belongs to this
// flow alone until the next cancel.
std::pair<std::uint64_t, std::shared_ptr<VexoSignInCancellation>> VexoCreditsAccountStore::beginSignIn() {
    cancelPendingSignIn();
    set(isSigningIn_, true, Property::isSigningIn);
    set(lastError_, std::optional<std::string>(), Property::lastError);
    activeSignIn_ = std::make_shared<VexoSignInCancellation>();
    return {signInFlow_, activeSignIn_};
}

// A flow that was replaced leaves the flags alone, because they now belong to the newer flow.
void VexoCreditsAccountStore::endSignIn(std::uint64_t id) {
    if (id != signInFlow_) return;
    set(isSigningIn_, false, Property::isSigningIn);
    set(pendingConnectURL_, std::optional<std::string>(), Property::pendingConnectURL);
    set(pendingDeviceSignIn_, std::optional<VexoDeviceSignInStart>(), Property::pendingDeviceSignIn);
    activeSignIn_.reset();
}

// Browser sign-in with a 180-second wait. The connect page's address is shown as
// pendingConnectURL_ as soon as the manager has it, in case the browser does not open.
void VexoCreditsAccountStore::startOneClickSignIn() {
    const auto [id, cancellation] = beginSignIn();
    const std::string portal =
        profile_ ? profile_->portalUrl : std::string(VexoCreditsAccountManager::defaultPortalURL);
    background([this, manager = manager_, onMain = poster(), id = id, cancellation = cancellation, portal] {
        bool connected = false;
        std::optional<std::string> failure;
        try {
            manager->startOneClickSignIn(
                portal, 180, true,
                [this, onMain, id](const std::string& url) {
                    onMain([this, id, url] {
                        if (id == signInFlow_)
                            set(pendingConnectURL_, std::optional<std::string>(url), Property::pendingConnectURL);
                    });
                },
                cancellation.get());
            connected = true;
        } catch (const std::exception& error) {
            if (!isCancellation(error, *cancellation)) failure = describe(error);
        }
        onMain([this, id, connected, failure] {
            if (id != signInFlow_) return;
            // On success the token is already saved. isSigningIn_ stays true until a refresh has
            // loaded the profile.
            if (connected) return refresh([this, id] { endSignIn(id); });
            if (failure) set(lastError_, failure, Property::lastError);
            endSignIn(id);
        });
    });
}

// The clock, sleeper, opener and client name are copied here, so the polling thread reads no store
// members.
void VexoCreditsAccountStore::startDeviceSignIn() {
    const auto [id, cancellation] = beginSignIn();
    background([this, manager = manager_, onMain = poster(), id = id, cancellation = cancellation, open = openURL_,
                sleep = sleep_, clock = clock_, clientName = VexoCreditsAccountManager::currentAppName()] {
        enum class End { approved, denied, expired, cancelled, failed };
        // Starts as expired: if the loop just runs out of time without an answer, the user is told
        // the code expired.
        End end = End::expired;
        std::string failure;
        try {
            const auto start = manager->startDeviceSignIn(clientName, cancellation.get());
            onMain([this, id, start] {
                if (id == signInFlow_) set(pendingDeviceSignIn_, std::optional(start), Property::pendingDeviceSignIn);
            });
            // Opens the address with the code filled in when it is a web URL, else the plain one;
            // neither means nothing opens and the shown code must be used.
            if (VexoURLOpener::isWebURL(start.verificationURIComplete)) {
                open(start.verificationURIComplete);
            } else if (VexoURLOpener::isWebURL(start.verificationURI)) {
                open(start.verificationURI);
            }
            // Intervals beyond a day are not something a gateway sends; they are held at a day.
            const auto seconds = [](std::int64_t value, std::int64_t least) {
                return std::chrono::seconds(std::clamp<std::int64_t>(value, least, 86'400));
            };
            const Date deadline = clock() + seconds(start.expiresIn, 60);
            std::chrono::milliseconds interval = seconds(start.interval, 3);
            bool ended = false;
            while (!ended && clock() < deadline) {
                // Cancellation is checked before and after the sleep, so a cancel during the wait
                // never leads to one more poll.
                if (cancellation->isCancelled() || !sleep(interval, *cancellation) || cancellation->isCancelled()) {
                    end = End::cancelled;
                    break;
                }
                // An approval's token is already saved by the manager when this reports approved.
                switch (manager->pollDeviceSignIn(start.deviceCode, cancellation.get()).kind) {
                    case VexoDevicePollResult::Kind::pending:
                        break;
                    case VexoDevicePollResult::Kind::slowDown:
                        // Each slow-down adds 3 s, up to 20 s, or up to the current interval if
                        // that is already longer. Example: 18 s becomes 20 s and stays there,
                        // while 30 s stays 30 s.
                        interval = std::min<std::chrono::milliseconds>(
                            interval + std::chrono::seconds(3),
                            std::max<std::chrono::milliseconds>(interval, std::chrono::seconds(20)));
                        break;
                    case VexoDevicePollResult::Kind::approved:
                        end = End::approved;
                        ended = true;
                        break;
                    case VexoDevicePollResult::Kind::denied:
                        end = End::denied;
                        ended = true;
                        break;
                    case VexoDevicePollResult::Kind::expired:
                        end = End::expired;
                        ended = true;
                        break;
                }
            }
        } catch (const std::exception& error) {
            if (isCancellation(error, *cancellation)) {
                end = End::cancelled;
            } else {
                end = End::failed;
                failure = describe(error);
            }
        }
        // Only the flow that is still current publishes. Approval clears the shown code and, like
        // the browser flow, ends only after a refresh.
        onMain([this, id, end, failure] {
            if (id != signInFlow_) return;
            switch (end) {
                case End::approved:
                    set(pendingDeviceSignIn_, std::optional<VexoDeviceSignInStart>(), Property::pendingDeviceSignIn);
                    return refresh([this, id] { endSignIn(id); });
                case End::denied:
                    set(lastError_, std::optional(deviceDeniedText()), Property::lastError);
                    break;
                case End::expired:
                    set(lastError_, std::optional(deviceExpiredText()), Property::lastError);
                    break;
                case End::failed:
                    set(lastError_, std::optional(failure), Property::lastError);
                    break;
                case End::cancelled:
                    break;
            }
            endSignIn(id);
        });
    });
}

// A blank paste fails at once with an error and leaves any running sign-in alone.
void VexoCreditsAccountStore::saveManualToken(const std::string& text, std::function<void(bool)> completion) {
    const std::string token(UnicodeText::trimWhitespaceAndNewlines(text));
    if (token.empty()) {
        set(lastError_,
            std::optional(vexoText("Please paste a valid Morvane token.",
                                   "Lütfen geçerli bir Morvane jetonu yapıştırın.", VexoLanguage::current())),
            Property::lastError);
        if (completion) completion(false);
        return;
    }
    cancelPendingSignIn();
    // The token is written on a worker, then checked by a refresh. The completion gets isSignedIn_
    // as that refresh left it, which is false when the gateway refused the token.
    background([this, manager = manager_, onMain = poster(), token, completion = std::move(completion)] {
        manager->saveToken(token);
        onMain([this, completion] {
            refresh([this, completion] {
                if (completion) completion(isSignedIn_);
            });
        });
    });
}

}  // namespace vexo
