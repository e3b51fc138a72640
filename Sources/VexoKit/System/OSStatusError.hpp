#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vexo {

/// A failure status of a system service (the keychain), in the domain "NSOSStatusErrorDomain"
/// with the status as its code and no further information.
class OSStatusError : public std::exception {
public:
    static constexpr std::string_view domainName = "NSOSStatusErrorDomain";

    explicit OSStatusError(int status);

    std::string_view domain() const { return domainName; }
    int code() const { return code_; }
    /// "The operation couldn’t be completed. (OSStatus error <code>.)"
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    int code_;
    std::string description_;
};

}  // namespace vexo
