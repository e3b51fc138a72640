// The kit's credits views over a credits account store that talks to a stub gateway on
// 127.0.0.1 (never the real one) with its token in a temporary folder: the header pill in each
// health, and the wallet popover signed out, signing in through the browser and with a device
// code, signed in with caps and warnings, with the cap editor open, and with an error.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "Support/LoopbackStubServer.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetEditorBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPill.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPopover.hpp"
#include "VexoKit/UI/Panels/VexoFakeClipboard.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;
using test::StubResponse;

// Shared by the header pill and the wallet popover, so both kinds of shot use the same accent.
const QColor kAccent(56, 232, 255);

constexpr const char* kHealthy = R"({"email":"ada@example.org","available_micros":1842500000,"held_micros":12000000,
  "credit_unit_micros":1000,"current_app_budget":{"app":"VexoKesra","daily_limit_credits":40,"monthly_limit_credits":600,
  "spent_today_credits":12.5,"spent_month_credits":88}})";
// Near both caps (34 of 40 today, 510 of 600 this month) and flagged near_limit, with a single
// daily warning; it has no held_micros field.
constexpr const char* kWarning = R"({"email":"ada@example.org","available_micros":2500000000,
  "credit_unit_micros":1000,"current_app_budget":{"app":"VexoKesra","daily_limit_credits":40,"monthly_limit_credits":600,
  "spent_today_credits":34,"spent_month_credits":510,"near_limit":true},
  "budget_warnings":[{"kind":"daily","severity":"warning","app":"VexoKesra","message":"VexoKesra used 85% of today's cap."}]})";
// The budget of kWarning plus a critical balance warning with no app field, so one wallet shows a
// warning and a critical line together.
constexpr const char* kMixedWarnings = R"({"email":"ada@example.org","available_micros":2500000000,"held_micros":0,
  "credit_unit_micros":1000,"current_app_budget":{"app":"VexoKesra","daily_limit_credits":40,"monthly_limit_credits":600,
  "spent_today_credits":34,"spent_month_credits":510,"near_limit":true},
  "budget_warnings":[{"kind":"daily","severity":"warning","app":"VexoKesra","message":"VexoKesra used 85% of today's cap."},
  {"kind":"balance","severity":"critical","message":"Another app reached its monthly cap and is paused until the 1st."}]})";
// A negative available balance, 41 credits spent against a daily limit of 40 with exceeded set,
// and no monthly limit at all.
constexpr const char* kCritical = R"({"email":"ada@example.org","available_micros":-500000,"credit_unit_micros":1000,
  "current_app_budget":{"app":"VexoKesra","daily_limit_credits":40,"spent_today_credits":41,"exceeded":true}})";

/// A store signed in (or not) against a stub gateway, its main queue drained by hand.
class CreditsWorld {
public:
    // Members are built in declaration order, so folder_ and gateway_ already exist here, and
    // manager_ can take the token folder path and the stub's base URL from them.
    CreditsWorld()
        : queue_(std::make_shared<ManualMainQueue>()),
          manager_(std::make_shared<VexoCreditsAccountManager>(
              std::filesystem::path(folder_.path().toStdString()) / "Morvane", std::nullopt, gateway_.baseURL(),
              std::make_shared<CurlHTTPSession>(), [](const std::string&) {})),
          store_(
              manager_, queue_, {}, [](const std::string&) {},
              [](std::chrono::milliseconds, const VexoSignInCancellation& cancellation) {
                  // The requested delay is ignored: each wait lasts until the cancellation fires
                  // or 60 seconds pass, so a sign-in started for a shot is not polled again while
                  // the picture is taken.
                  return cancellation.waitFor(std::chrono::seconds(60));
              }) {
        // This is a static setting, applied before any request so the store's first refresh
        // already runs under it.
        VexoCreditsAccountManager::setApplicationIdentity("VexoKesra", "");
        // An empty provider list, a fixed device code, and a token endpoint that keeps answering
        // "pending", so device sign-in stays on its code screen.
        gateway_.route("GET", "/v1/ai/models", StubResponse::json(200, R"({"providers":[]})"));
        gateway_.route("POST", "/v1/device/code",
                       StubResponse::json(200, R"({"device_code":"d","user_code":"KQ7M-4XRT",
                          "verification_uri":"https://account.morvane.invalid/device",
                          "verification_uri_complete":"https://account.morvane.invalid/device?code=KQ7M-4XRT",
                          "expires_in":600,"interval":5})"));
        // Every poll gets 400 authorization_pending; the device sign-in therefore never completes.
        gateway_.route("POST", "/v1/device/token", StubResponse::json(400, R"({"error":"authorization_pending"})"));
    }

    VexoCreditsAccountStore& store() { return store_; }

    // Each pass runs queued jobs, then Qt events, then checks done, then waits up to 5 ms for a
    // new job. If the deadline passes, it returns quietly and the shot is taken in whatever state
    // was reached.
    void settle(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            queue_->drain();
            QCoreApplication::processEvents();
            if (done()) return;
            queue_->waitForJob(std::chrono::milliseconds(5));
        }
    }
    // The store's completion callback sets done; settle pumps the queue until it fires or five
    // seconds pass.
    void refresh() {
        bool done = false;
        store_.refresh([&] { done = true; });
        settle([&] { return done; });
    }
    // The token and the /v1/me route must both be in place before refresh, so that the refresh
    // fetches this profile as a signed-in account.
    void signIn(const char* profile) {
        manager_->saveToken("shot-token");
        gateway_.route("GET", "/v1/me", StubResponse::json(200, profile));
        refresh();
    }
    // Swaps the /v1/me answer for a 503 plain-text reply and then refreshes, so the failure comes
    // after whatever profile was loaded earlier.
    void failNextRefresh() {
        gateway_.route("GET", "/v1/me", StubResponse::text(503, "Service temporarily unavailable"));
        refresh();
    }

private:
    // Must stay declared before manager_, which reads its path when it is constructed; gateway_
    // likewise has to come before manager_ because of its URL.
    QTemporaryDir folder_;
    test::LoopbackStubServer gateway_;
    std::shared_ptr<ManualMainQueue> queue_;
    std::shared_ptr<VexoCreditsAccountManager> manager_;
    VexoCreditsAccountStore store_;
};

/// `panel` on the default palette's ground, 16 points in, at its size hint.
QImage settledOnGround(QWidget* panel, int width, CreditsWorld& world) {
    VexoGroundBackground ground(VexoProductPalette::deepEmerald);
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(panel, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    ground.resize(width, 100);
    ground.show();
    // The condition is never true, so this always pumps the queue and events for the full 60 ms.
    world.settle([] { return false; }, std::chrono::milliseconds(60));  // let the embedded views settle
    ground.hide();
    // When the layout reports no positive height for the width, the size hint's height is used
    // instead; the picture is never shorter than 60 points.
    const int height = layout->totalHeightForWidth(width) > 0 ? layout->totalHeightForWidth(width)
                                                               : layout->sizeHint().height();
    return grabWidget(ground, QSize(width, std::max(height, 60)));
}

// A null profile means no token and no refresh, which gives the disconnected pill. Unlike the
// wallet, nothing is settled after the pill is built.
QImage pillShot(const char* profile, VexoLanguage language) {
    CreditsWorld world;
    if (profile != nullptr) world.signIn(profile);
    auto* pill = new VexoCreditsHeaderPill(world.store(), kAccent, language, std::make_shared<VexoFakeClipboard>(),
                                           [](const std::string&) {});
    VexoGroundBackground ground(VexoProductPalette::deepEmerald);
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(pill, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return grabWidget(ground, QSize(200, 46));
}

// prepare runs before the popover exists and interact runs after it is built. The width of 352 +
// 32 adds room for the 16-point margins on each side in settledOnGround.
QImage walletShot(VexoLanguage language, const std::function<void(CreditsWorld&)>& prepare,
                  const std::function<void(VexoCreditsWalletPopover&, CreditsWorld&)>& interact = {}) {
    CreditsWorld world;
    prepare(world);
    auto* wallet = new VexoCreditsWalletPopover(world.store(), kAccent, language, std::make_shared<VexoFakeClipboard>(),
                                                [](const std::string&) {});
    if (interact) interact(*wallet, world);
    return settledOnGround(wallet, 352 + 32, world);
}

const ShotGroup credits([](ShotList& shots) {
    // Each name becomes part of the shot id; disconnected has no profile.
    const struct {
        const char* name;
        const char* profile;
    } pills[] = {{"disconnected", nullptr}, {"healthy", kHealthy}, {"warning", kWarning}, {"critical", kCritical}};
    for (const auto& pill : pills) {
        for (const VexoLanguage language : shotLanguages) {
            // The profile pointer refers to a string literal, so the lambda can keep it by value
            // and use it after this loop has ended.
            shots.add(std::string("credits/pill-") + pill.name + "-" + languageSuffix(language),
                      [profile = pill.profile, language] { return pillShot(profile, language); });
        }
    }

    for (const VexoLanguage language : shotLanguages) {
        const std::string suffix = "-" + languageSuffix(language);
        // A refresh with no saved token leaves the store signed out.
        shots.add("credits/wallet-signed-out" + suffix,
                  [language] { return walletShot(language, [](CreditsWorld& w) { w.refresh(); }); });
        shots.add("credits/wallet-signing-in-browser" + suffix, [language] {
            return walletShot(language, [](CreditsWorld& w) {
                w.refresh();
                w.store().startOneClickSignIn();
                // Waits until the store exposes the connect URL it would open in a browser.
                w.settle([&] { return w.store().pendingConnectURL().has_value(); });
            });
        });
        // The steps live in interact because the popover must exist before its auth block's "other
        // options" row can be clicked.
        shots.add("credits/wallet-signing-in-device-code" + suffix, [language] {
            return walletShot(
                language, [](CreditsWorld& w) { w.refresh(); },
                [](VexoCreditsWalletPopover& wallet, CreditsWorld& w) {
                    // Opens the other sign-in options before the device sign-in starts, so the
                    // code shows in that part of the block.
                    wallet.signedOutAuthBlock()->otherOptionsRow()->click();
                    w.store().startDeviceSignIn();
                    w.settle([&] { return w.store().pendingDeviceSignIn().has_value(); });
                });
        });
        shots.add("credits/wallet-signed-in" + suffix,
                  [language] { return walletShot(language, [](CreditsWorld& w) { w.signIn(kHealthy); }); });
        shots.add("credits/wallet-signed-in-warnings" + suffix,
                  [language] { return walletShot(language, [](CreditsWorld& w) { w.signIn(kMixedWarnings); }); });
        shots.add("credits/wallet-cap-editor" + suffix, [language] {
            return walletShot(
                language, [](CreditsWorld& w) { w.signIn(kHealthy); },
                [](VexoCreditsWalletPopover& wallet, CreditsWorld&) { wallet.editorBlock()->toggle(); });
        });
        shots.add("credits/wallet-error" + suffix, [language] {
            return walletShot(language, [](CreditsWorld& w) {
                // The critical profile loads first; the failed refresh that follows puts the error
                // on top of it.
                w.signIn(kCritical);
                w.failNextRefresh();
            });
        });
    }
});

}  // namespace
