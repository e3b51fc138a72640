/*
 * Holds one of three outcomes of the charge limiter in a single variant: a pause request or an
 * allow request, each with its reason in English and Turkish, or no change. The static builders
 * construct each alternative, and the `is…` tests report which one is held. Equality compares the
 * held alternative and, for requests, both reasons.
 */
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vexo {

/// What the charge limiter wants done with charging now, with the reason in English and Turkish.
struct ChargeControlDecision {
    struct RequestPause {
        std::string reasonEN;
        std::string reasonTR;
        bool operator==(const RequestPause&) const = default;
    };
    struct RequestAllow {
        std::string reasonEN;
        std::string reasonTR;
        bool operator==(const RequestAllow&) const = default;
    };
    struct NoChange {
        bool operator==(const NoChange&) const = default;
    };

    // A decision built with no value holds a RequestPause with empty reasons, since a variant
    // starts on its first alternative.
    std::variant<RequestPause, RequestAllow, NoChange> value;

    static ChargeControlDecision requestPause(std::string reasonEN, std::string reasonTR) {
        return {RequestPause{std::move(reasonEN), std::move(reasonTR)}};
    }
    static ChargeControlDecision requestAllow(std::string reasonEN, std::string reasonTR) {
        return {RequestAllow{std::move(reasonEN), std::move(reasonTR)}};
    }
    static ChargeControlDecision noChange() { return {NoChange{}}; }

    bool isRequestPause() const { return std::holds_alternative<RequestPause>(value); }
    bool isRequestAllow() const { return std::holds_alternative<RequestAllow>(value); }
    bool isNoChange() const { return std::holds_alternative<NoChange>(value); }

    bool operator==(const ChargeControlDecision&) const = default;
};

}  // namespace vexo
