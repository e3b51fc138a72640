#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The chat client's failures, with their English and Turkish texts. `what()` is the English
/// text; `errorDescription()` follows the interface language of the moment.
class VexoAIClientError : public std::runtime_error {
public:
    enum class Kind {
        /// 402 for the application's spending cap on the credits account.
        appBudgetExceeded,
        /// Any other 402.
        insufficientCredits,
        /// Any other status outside 200…299.
        httpError,
        /// The configuration's endpoint is not a URL.
        invalidEndpoint,
        /// No usable key, or no saved credits token that may go to the endpoint.
        missingAPIKey,
        /// No reply text could be found.
        emptyResponse,
    };

    static VexoAIClientError appBudgetExceeded(std::optional<std::string> app, std::optional<std::string> detail);
    static VexoAIClientError insufficientCredits(std::optional<std::string> detail);
    static VexoAIClientError httpError(int statusCode, std::string message);
    static VexoAIClientError of(Kind kind);

    Kind kind() const { return kind_; }
    const std::optional<std::string>& app() const { return app_; }
    const std::optional<std::string>& detail() const { return detail_; }
    int statusCode() const { return statusCode_; }
    const std::string& message() const { return message_; }

    std::string localizedDescription(VexoLanguage language) const;
    std::string errorDescription() const;

    bool operator==(const VexoAIClientError& other) const {
        return kind_ == other.kind_ && app_ == other.app_ && detail_ == other.detail_ &&
               statusCode_ == other.statusCode_ && message_ == other.message_;
    }

private:
    VexoAIClientError(Kind kind, std::optional<std::string> app, std::optional<std::string> detail, int statusCode,
                      std::string message);
    static std::string describe(Kind kind, const std::optional<std::string>& app,
                                const std::optional<std::string>& detail, int statusCode, const std::string& message,
                                VexoLanguage language);

    Kind kind_;
    std::optional<std::string> app_;
    std::optional<std::string> detail_;
    int statusCode_ = 0;
    std::string message_;
};

}  // namespace vexo
