#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vexo {

/// A charge-control failure as it crosses to the caller: a domain, an integer code and the text
/// shown to the user. In the "VexoKesra.ChargeControl" domain, code 1 means the Mac has no charge
/// register, 2 that the write was refused, 3 that the tool is missing, and any other code is the
/// tool's exit status. A tool that could not be started reports the "POSIX" domain with the
/// system error number.
class ChargeControlError : public std::exception {
public:
    static constexpr std::string_view domainName = "VexoKesra.ChargeControl";
    static constexpr std::string_view posixDomainName = "POSIX";

    static constexpr int codeNoChargeRegister = 1;
    static constexpr int codeWriteDenied = 2;
    static constexpr int codeToolMissing = 3;

    ChargeControlError(std::string domain, int code, std::string description)
        : domain_(std::move(domain)), code_(code), description_(std::move(description)) {}

    /// An error of the "VexoKesra.ChargeControl" domain.
    static ChargeControlError chargeControl(int code, std::string description) {
        return ChargeControlError(std::string(domainName), code, std::move(description));
    }

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const ChargeControlError& other) const {
        return domain_ == other.domain_ && code_ == other.code_ && description_ == other.description_;
    }

private:
    std::string domain_;
    int code_;
    std::string description_;
};

}  // namespace vexo
