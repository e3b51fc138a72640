#pragma once

#include <exception>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// Why a feedback upload failed. The description is chosen in the interface language current
/// when it is read (`description()`), or in a given one.
class VexoFeedbackError : public std::exception {
public:
    enum class Kind {
        tooManyScreenshots,
        screenshotTooLarge,
        serverRejected,
        networkFailure,
        invalidEndpoint,
        invalidEmail,
        messageTooShort,
    };

    static VexoFeedbackError tooManyScreenshots(int max) { return {Kind::tooManyScreenshots, max, {}}; }
    static VexoFeedbackError screenshotTooLarge(int maxMB) { return {Kind::screenshotTooLarge, maxMB, {}}; }
    static VexoFeedbackError serverRejected(std::string text) { return {Kind::serverRejected, 0, std::move(text)}; }
    static VexoFeedbackError networkFailure(std::string detail) { return {Kind::networkFailure, 0, std::move(detail)}; }
    static VexoFeedbackError invalidEndpoint() { return {Kind::invalidEndpoint, 0, {}}; }
    static VexoFeedbackError invalidEmail() { return {Kind::invalidEmail, 0, {}}; }
    static VexoFeedbackError messageTooShort() { return {Kind::messageTooShort, 0, {}}; }

    Kind kind() const { return kind_; }
    /// The limit of tooManyScreenshots (count) and screenshotTooLarge (MB); 0 otherwise.
    int limit() const { return limit_; }
    /// The server's text of serverRejected, the cause of networkFailure; empty otherwise.
    const std::string& detail() const { return detail_; }

    /// The description in VexoLanguage::current().
    std::string description() const;
    std::string description(VexoLanguage language) const;
    /// The English description.
    const char* what() const noexcept override { return english_.c_str(); }

    bool operator==(const VexoFeedbackError& other) const {
        return kind_ == other.kind_ && limit_ == other.limit_ && detail_ == other.detail_;
    }

private:
    VexoFeedbackError(Kind kind, int limit, std::string detail);

    Kind kind_;
    int limit_;
    std::string detail_;
    std::string english_;
};

}  // namespace vexo
