/*
 * Derives credit and dollar figures from a profile held in micro-dollars, rebuilds its balance
 * from a new live amount, and maps it to and from JSON. Conversions round half away from zero,
 * turn negative amounts into 0 and cap results at the 64-bit maximum, so an extreme amount cannot
 * wrap. The credit unit reads as 1 or more wherever it is used, which keeps every division
 * defined. updatingBalance adjusts an existing profile, while fromLiveBalance builds a minimal one
 * from nothing.
 */
#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <cmath>
#include <limits>

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"

namespace vexo {

namespace {

// Ceiling for any micros amount; both the conversion and the sum saturate at it.
constexpr auto maxMicros = std::numeric_limits<std::int64_t>::max();

// NaN and infinities count as missing, so the caller falls back to the next source.
std::optional<double> finite(std::optional<double> value) {
    if (value && std::isfinite(*value)) return value;
    return std::nullopt;
}

/// Rounded half away from zero, 0 for negative amounts, the largest amount beyond 64 bits.
std::int64_t micros(double amount) {
    // Example: 1234.5 rounds to 1235 and -0.4 to -0. The !(rounded > 0) test sends zero, negatives
    // and NaN to 0. Values at or above 2^63 cannot be cast to int64, so they clamp to the maximum.
    const double rounded = std::round(amount);
    if (!(rounded > 0)) return 0;
    if (rounded >= 9.2233720368547758e18) return maxMicros;
    return static_cast<std::int64_t>(rounded);
}

std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // On overflow the result pins to the limit on the side of a's sign, so two large positive
    // amounts give the maximum.
    if (__builtin_add_overflow(a, b, &sum)) return a > 0 ? maxMicros : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}  // namespace

std::int64_t VexoCreditAccountProfile::creditUnit() const {
    // A unit of 0, 1 or a negative number becomes 1, so the credit divisions below never divide by
    // zero or flip sign.
    return creditUnitMicros >= 2 ? creditUnitMicros : 1;
}

double VexoCreditAccountProfile::creditsAvailable() const {
    return static_cast<double>(availableMicros) / static_cast<double>(creditUnit());
}

double VexoCreditAccountProfile::creditsHeld() const {
    return static_cast<double>(heldMicros) / static_cast<double>(creditUnit());
}

double VexoCreditAccountProfile::availableUSD() const {
    return static_cast<double>(availableMicros) / 1'000'000.0;
}

VexoCreditAccountProfile VexoCreditAccountProfile::updatingBalance(std::optional<double> usd,
                                                                   std::optional<double> credits) const {
    const std::int64_t unit = creditUnit();
    std::int64_t available = 0;
    if (auto dollars = finite(usd)) {
        // Dollars win over credits. 12.345 USD gives 12,345,000 micros, while 1.5 credits at unit
        // 1000 gives 1,500 micros.
        available = micros(*dollars * 1'000'000.0);
    } else if (auto amount = finite(credits)) {
        available = micros(*amount * static_cast<double>(unit));
    } else {
        return *this;
    }
    VexoCreditAccountProfile updated = *this;
    updated.availableMicros = available;
    updated.balanceMicros = saturatingSum(available, heldMicros);
    // Stores the normalised unit, so a profile whose unit was below 2 leaves here with 1.
    updated.creditUnitMicros = unit;
    // The comparison is in credits. 1,500 micros at unit 1000 is 1.5 credits, which is below the
    // default threshold of 2000, so the balance is low. A zero balance is low whatever the
    // threshold.
    updated.lowBalance = available == 0 || static_cast<double>(available) / static_cast<double>(unit) <
                                               lowBalanceThresholdCredits.value_or(2000);
    return updated;
}

std::optional<VexoCreditAccountProfile> VexoCreditAccountProfile::fromLiveBalance(std::optional<double> usd,
                                                                                  std::optional<double> credits) {
    std::int64_t amount = 0;
    if (auto dollars = finite(usd)) {
        amount = micros(*dollars * 1'000'000.0);
    } else if (auto count = finite(credits)) {
        // Credits use a fixed unit of 1000 here, the same unit stored below. 1500 credits give
        // 1,500,000 micros, which is under 2,000,000, so the new profile starts out low.
        amount = micros(*count * 1000.0);
    } else {
        return std::nullopt;
    }
    VexoCreditAccountProfile profile;
    profile.balanceMicros = amount;
    profile.availableMicros = amount;
    profile.creditUnitMicros = 1000;
    profile.lowBalance = amount < 2'000'000;
    profile.portalUrl = std::string(VexoCreditsAccountManager::defaultPortalURL);
    return profile;
}

Json JSONCoder<VexoCreditAccountProfile>::encode(const VexoCreditAccountProfile& v) {
    return JSONObjectWriter()
        .field("user_id", v.userId)
        .field("email", v.email)
        .field("name", v.name)
        .field("balance_micros", v.balanceMicros)
        .field("held_micros", v.heldMicros)
        .field("available_micros", v.availableMicros)
        .field("credit_unit_micros", v.creditUnitMicros)
        .field("low_balance", v.lowBalance)
        .field("portal_url", v.portalUrl)
        .field("low_balance_threshold_credits", v.lowBalanceThresholdCredits)
        .field("app_budgets", v.appBudgets)
        .field("current_app_budget", v.currentAppBudget)
        .field("budget_warnings", v.budgetWarnings)
        .take();
}

VexoCreditAccountProfile JSONCoder<VexoCreditAccountProfile>::decode(const Json& json) {
    const JSONObjectReader r(json);
    VexoCreditAccountProfile p;
    p.userId = r.optional<std::string>("user_id");
    p.email = r.optional<std::string>("email");
    p.name = r.optional<std::string>("name");
    p.availableMicros = r.value<std::int64_t>("available_micros", 0);
    p.heldMicros = r.value<std::int64_t>("held_micros", 0);
    // A stated balance is taken as it is, even when it differs from available + held.
    if (auto balance = r.optional<std::int64_t>("balance_micros")) {
        p.balanceMicros = *balance;
    } else if (__builtin_add_overflow(p.availableMicros, p.heldMicros, &p.balanceMicros)) {
        throw JSONDecodingError("balance_micros: available and held micros exceed the 64-bit range");
    }
    const auto unit = r.value<std::int64_t>("credit_unit_micros", 1000);
    // A missing unit defaults to 1000; a stated 0 or negative unit reads as 1.
    p.creditUnitMicros = unit >= 2 ? unit : 1;
    p.lowBalance = r.value<bool>("low_balance", false);
    p.portalUrl = r.value<std::string>("portal_url", std::string(VexoCreditsAccountManager::defaultPortalURL));
    p.lowBalanceThresholdCredits = r.optional<double>("low_balance_threshold_credits");
    p.appBudgets = r.optional<std::vector<VexoAppBudgetStatus>>("app_budgets");
    p.currentAppBudget = r.optional<VexoAppBudgetStatus>("current_app_budget");
    p.budgetWarnings = r.optional<std::vector<VexoBudgetWarning>>("budget_warnings");
    return p;
}

}  // namespace vexo
