#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vexo::platform {

/// A failed image request: a domain, an integer code and a description. The image engine reports
/// its own failures in the domain "VexoImageEngine" (the codes below); the kit's image services
/// name their own domain.
class VisionError : public std::exception {
public:
    static constexpr const char* engineDomain = "VexoImageEngine";
    /// The image has no pixels or its buffer does not match its size.
    static constexpr int codeInvalidImage = 1;
    /// The recognition engine could not start (missing language data).
    static constexpr int codeEngineUnavailable = 2;
    /// The engine started but failed on the image.
    static constexpr int codeRequestFailed = 3;

    VisionError(std::string domain, int code, std::string description)
        : domain_(std::move(domain)), code_(code), description_(std::move(description)) {}

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string domain_;
    int code_;
    std::string description_;
};

}  // namespace vexo::platform
