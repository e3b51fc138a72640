/*
 * Tests how the credits records decode from JSON: defaults, required members, type checks and
 * derived values. It also covers balance updates from live dollar or credit amounts and the
 * localized error texts. `tryDecode` turns a decoding failure into an empty optional, so a
 * rejected input reads as a plain false. The records cover account profiles, app budgets, budget
 * warnings, device sign-in starts and the gateway's model list, each also written back through
 * `toJSON`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoCreditsError.hpp"
#include "VexoKit/Cloud/VexoDeviceSignInStart.hpp"
#include "VexoKit/Cloud/VexoGatewayAIModelsResponse.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

// Catches only `JSONDecodingError`; any other exception still escapes and fails the test.
template <class T>
std::optional<T> tryDecode(const Json& j) {
    try {
        return fromJSON<T>(j);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

TEST(VexoCreditsRecords, ProfileDefaultsAndDerivations) {
    // An empty object decodes to a default profile whose portal URL falls back to the default one.
    const auto empty = fromJSON<VexoCreditAccountProfile>(Json::object());
    VexoCreditAccountProfile expected;
    expected.portalUrl = std::string(VexoCreditsAccountManager::defaultPortalURL);
    EXPECT_EQ(empty, expected);

    struct Case {
        Json reply;
        std::int64_t balance;
        std::int64_t unit;
    };
    // Without `balance_micros` the balance is available plus held (500 + 25 = 525); a given
    // `balance_micros` wins. A unit of 0 or below becomes 1, and a null available amount counts as
    // 0.
    const Case cases[] = {
        {{{"available_micros", 500}, {"held_micros", 25}}, 525, 1000},
        {{{"available_micros", 500}, {"held_micros", 25}, {"balance_micros", 1}}, 1, 1000},
        {{{"available_micros", 7}, {"held_micros", 5}, {"credit_unit_micros", 0}}, 12, 1},
        {{{"credit_unit_micros", -5}}, 0, 1},
        {{{"credit_unit_micros", 1}}, 0, 1},
        {{{"credit_unit_micros", 1000000}, {"available_micros", nullptr}}, 0, 1000000},
    };
    for (const auto& c : cases) {
        const auto profile = fromJSON<VexoCreditAccountProfile>(c.reply);
        EXPECT_EQ(profile.balanceMicros, c.balance) << c.reply.dump();
        EXPECT_EQ(profile.creditUnitMicros, c.unit) << c.reply.dump();
    }
    // `creditsAvailable` divides by the unit: 7 micros / 1 = 7.0.
    EXPECT_EQ(fromJSON<VexoCreditAccountProfile>(cases[2].reply).creditsAvailable(), 7.0);

    const auto big = std::numeric_limits<std::int64_t>::max();
    // The maximum plus 1 held would overflow the derived balance, so decoding fails.
    EXPECT_FALSE(tryDecode<VexoCreditAccountProfile>({{"available_micros", big}, {"held_micros", 1}}));
    EXPECT_FALSE(tryDecode<VexoCreditAccountProfile>({{"low_balance", "yes"}}));  // a default does not excuse a type
    // The budget entry lacks `app`, which is required.
    EXPECT_FALSE(
        tryDecode<VexoCreditAccountProfile>({{"app_budgets", Json::array({Json{{"spent_today_credits", 1}}})}}));
    EXPECT_TRUE(tryDecode<VexoCreditAccountProfile>({{"billing", {{"x", 1}}}}));  // unknown members ignored
}

TEST(VexoCreditsRecords, BudgetsWarningsAndGatewayReplies) {
    // A null daily limit decodes as an absent limit.
    const auto onlyApp = fromJSON<VexoAppBudgetStatus>({{"app", "VexoKesra"}, {"daily_limit_credits", nullptr}});
    EXPECT_EQ(onlyApp, (VexoAppBudgetStatus{"VexoKesra", {}, {}, 0, 0, {}, {}, false, false, {}}));
    EXPECT_FALSE(onlyApp.effectiveDailyRatio());
    EXPECT_FALSE(onlyApp.hasAnyLimit());
    EXPECT_FALSE(tryDecode<VexoAppBudgetStatus>({{"daily_limit_credits", 5}}));

    // Daily ratio 40 / 50 = 0.8 from today's spending.
    VexoAppBudgetStatus cap{"a", 50.0, 0.0, 40, 3, {}, {}, false, false, {}};
    EXPECT_EQ(cap.effectiveDailyRatio(), 0.8);
    EXPECT_FALSE(cap.effectiveMonthlyRatio());  // a limit of 0 is no limit
    EXPECT_TRUE(cap.hasAnyLimit());
    // A ratio sent by the server takes precedence over the computed one.
    cap.dailyRatio = 0.3;
    EXPECT_EQ(cap.effectiveDailyRatio(), 0.3);

    const auto warning = fromJSON<VexoBudgetWarning>({{"kind", "k"}, {"severity", "CRITICAL"}, {"message", "m"}});
    EXPECT_TRUE(warning.isCritical());
    // Kind, severity, the empty middle member and message, joined by "|".
    EXPECT_EQ(warning.id(), "k|CRITICAL||m");
    // `message` is required.
    EXPECT_FALSE(tryDecode<VexoBudgetWarning>({{"kind", "k"}, {"severity", "info"}}));

    const Json start = {{"device_code", "d"},
                        {"user_code", "U-1"},
                        {"verification_uri", "https://v"},
                        {"verification_uri_complete", "https://v?c"},
                        {"expires_in", 600},
                        {"interval", 5}};
    EXPECT_EQ(fromJSON<VexoDeviceSignInStart>(start),
              (VexoDeviceSignInStart{"d", "U-1", "https://v", "https://v?c", 600, 5}));
    Json withoutInterval = start;
    withoutInterval.erase("interval");
    EXPECT_FALSE(tryDecode<VexoDeviceSignInStart>(withoutInterval));

    Json provider = {{"id", "openai"},          {"name", "OpenAI"}, {"description", "d"}, {"status", "active"},
                     {"price_multiplier", 1.2}, {"hold_usd", 0.05}, {"models", {"gpt"}}};
    const Json models = {{"credit_unit_micros", 1000}, {"providers", {provider}}, {"aliases", Json::array()}};
    EXPECT_EQ(fromJSON<VexoGatewayAIModelsResponse>(models).providers.at(0).holdUSD, 0.05);
    // `hold_usd` is required for each provider.
    provider.erase("hold_usd");
    EXPECT_FALSE(tryDecode<VexoGatewayAIModelsResponse>(
        {{"credit_unit_micros", 1000}, {"providers", {provider}}, {"aliases", Json::array()}}));

    // Every record writes back what it reads.
    const auto profile = fromJSON<VexoCreditAccountProfile>({{"email", "a@b"},
                                                             {"available_micros", 3},
                                                             {"current_app_budget", toJSON(cap)},
                                                             {"budget_warnings", {toJSON(warning)}}});
    EXPECT_EQ(fromJSON<VexoCreditAccountProfile>(toJSON(profile)), profile);
    // Absent optional members are left out when written.
    EXPECT_FALSE(toJSON(profile).contains("user_id"));
}

TEST(VexoCreditsRecords, BalanceUpdates) {
    VexoCreditAccountProfile base;
    base.heldMicros = 300;
    base.creditUnitMicros = 1000;
    base.portalUrl = "https://portal";
    const double inf = std::numeric_limits<double>::infinity();

    struct Case {
        std::optional<double> usd;
        std::optional<double> credits;
        std::int64_t available;
        bool low;
    };
    const Case cases[] = {
        {2.5, 999, 2'500'000, false},
        {1.9999, {}, 1'999'900, true},  // 1999.9 credits, below 2000
        {-3, {}, 0, true},
        {inf, 2500, 2'500'000, false},  // dollars not finite: the credits count
        {{}, 0.0005, 1, true},          // 0.5 micro rounds away from zero
    };
    for (const auto& c : cases) {
        const auto updated = base.updatingBalance(c.usd, c.credits);
        EXPECT_EQ(updated.availableMicros, c.available) << c.usd.value_or(-1);
        EXPECT_EQ(updated.balanceMicros, c.available + 300);
        EXPECT_EQ(updated.lowBalance, c.low) << c.usd.value_or(-1);
        EXPECT_EQ(updated.portalUrl, "https://portal");
    }
    // Neither amount given, or neither finite, leaves the profile unchanged.
    EXPECT_EQ(base.updatingBalance(std::nullopt, std::nullopt), base);
    EXPECT_EQ(base.updatingBalance(inf, std::nan("")), base);

    VexoCreditAccountProfile oddUnit = base;
    // A unit of 0 is normalised to 1, so 12 credits become 12 micros; 12 is not below the
    // threshold of 10.
    oddUnit.creditUnitMicros = 0;
    oddUnit.lowBalanceThresholdCredits = 10;
    const auto updated = oddUnit.updatingBalance(std::nullopt, 12);
    EXPECT_EQ(updated.creditUnitMicros, 1);
    EXPECT_EQ(updated.availableMicros, 12);
    EXPECT_FALSE(updated.lowBalance);

    // With nothing held, the balance equals the available amount.
    const auto live = VexoCreditAccountProfile::fromLiveBalance(std::nullopt, 1500);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->availableMicros, 1'500'000);
    EXPECT_EQ(live->balanceMicros, 1'500'000);
    EXPECT_TRUE(live->lowBalance);
    EXPECT_EQ(live->portalUrl, VexoCreditsAccountManager::defaultPortalURL);
    EXPECT_FALSE(VexoCreditAccountProfile::fromLiveBalance(inf, std::nullopt));
}

TEST(VexoCreditsRecords, ErrorTexts) {
    const std::string host = VexoCreditsAccountManager::portalHost();
    // `portalHost` is a bare host without a scheme.
    EXPECT_EQ(host.find("://"), std::string::npos);
    // Server errors read the same in both languages, and `what()` gives that text.
    const auto server = VexoCreditsError::serverError(0, "No HTTP response");
    EXPECT_EQ(server.description(VexoLanguage::en), "HTTP 0: No HTTP response");
    EXPECT_EQ(server.description(VexoLanguage::tr), "HTTP 0: No HTTP response");
    EXPECT_STREQ(server.what(), "HTTP 0: No HTTP response");

    using Kind = VexoCreditsError::Kind;
    EXPECT_EQ(VexoCreditsError::of(Kind::notSignedIn).description(VexoLanguage::en),
              "Connect your " + host + " account first to use Morvane Credits.");
    EXPECT_EQ(VexoCreditsError::of(Kind::unauthorized).description(VexoLanguage::tr),
              "Morvane oturumunuzun süresi doldu. Lütfen " + host + " hesabınızı yeniden bağlayın.");
    EXPECT_EQ(VexoCreditsError::insufficientCredits(12).description(VexoLanguage::en),
              "Insufficient Morvane Credits. Top up at " + host + " or switch to your own API key / local Ollama.");
    EXPECT_EQ(VexoCreditsError::of(Kind::signInCancelled).description(VexoLanguage::tr),
              "Hesap bağlantısı iptal edildi.");
    // `signInFailed` shows its own text unchanged.
    EXPECT_EQ(VexoCreditsError::signInFailed("kendi metni").description(VexoLanguage::en), "kendi metni");
}

}  // namespace
}  // namespace vexo
