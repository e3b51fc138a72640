#pragma once

#include <exception>
#include <string>

#include "VexoKit/System/VexoVersionBumpKind.hpp"

namespace vexo {

/// Why a version text or a release transition was refused. The descriptions exist in English only.
class VexoSemVerError : public std::exception {
public:
    enum class Case { invalidFormat, downgradeNotAllowed, multiStepJumpBlocked, unexpectedBumpKind };

    /// `text`: the text that failed to parse, exactly as received.
    static VexoSemVerError invalidFormat(std::string text);
    static VexoSemVerError downgradeNotAllowed(std::string from, std::string to);
    static VexoSemVerError multiStepJumpBlocked(std::string from, std::string to);
    static VexoSemVerError unexpectedBumpKind(VexoVersionBumpKind expected, std::string from, std::string to);

    Case errorCase() const { return case_; }
    /// The unparsable text (invalidFormat) or the version texts (the other cases).
    const std::string& text() const { return text_; }
    const std::string& from() const { return from_; }
    const std::string& to() const { return to_; }
    VexoVersionBumpKind expected() const { return expected_; }

    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const VexoSemVerError& other) const {
        return case_ == other.case_ && text_ == other.text_ && from_ == other.from_ && to_ == other.to_ &&
               expected_ == other.expected_;
    }

private:
    VexoSemVerError(Case errorCase, std::string text, std::string from, std::string to,
                    VexoVersionBumpKind expected);

    Case case_;
    std::string text_;
    std::string from_;
    std::string to_;
    VexoVersionBumpKind expected_;
    std::string description_;
};

}  // namespace vexo
