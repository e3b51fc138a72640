/*
 * Builds the exceptions that VexoSemVer throws for a bad version text or a refused release
 * transition. Each public factory fills only the fields its case uses, leaves the rest empty and
 * the bump kind at build, and passes everything to the private constructor. That constructor
 * composes the English description once, so what() just returns a pointer into a stored string.
 */
#include "VexoKit/System/VexoSemVerError.hpp"

#include <utility>

namespace vexo {

VexoSemVerError::VexoSemVerError(Case errorCase, std::string text, std::string from, std::string to,
                                 VexoVersionBumpKind expected)
    : case_(errorCase), text_(std::move(text)), from_(std::move(from)), to_(std::move(to)), expected_(expected) {
    // The description is fixed here from the moved-in fields and is never rebuilt, so later reads
    // all see the same text.
    switch (case_) {
    case Case::invalidFormat:
        description_ = "Invalid SemVer 2.0.0 string: '" + text_ + "' (expected MAJOR.MINOR.PATCH).";
        break;
    case Case::downgradeNotAllowed:
        description_ = "Version downgrade blocked: " + from_ + " -> " + to_ + ".";
        break;
    case Case::multiStepJumpBlocked:
        description_ = "Multi-step version jump blocked by Morvane policy: " + from_ + " -> " + to_ +
                       ". Only +1 increments are permitted.";
        break;
    case Case::unexpectedBumpKind:
        description_ = "Transition " + from_ + " -> " + to_ + " does not match requested '" +
                       std::string(rawValue(expected_)) + "' bump.";
        break;
    }
}

VexoSemVerError VexoSemVerError::invalidFormat(std::string text) {
    // Unused fields stay empty and the kind stays build, so operator== compares two invalidFormat
    // errors by their text alone.
    return {Case::invalidFormat, std::move(text), {}, {}, VexoVersionBumpKind::build};
}

VexoSemVerError VexoSemVerError::downgradeNotAllowed(std::string from, std::string to) {
    return {Case::downgradeNotAllowed, {}, std::move(from), std::move(to), VexoVersionBumpKind::build};
}

VexoSemVerError VexoSemVerError::multiStepJumpBlocked(std::string from, std::string to) {
    return {Case::multiStepJumpBlocked, {}, std::move(from), std::move(to), VexoVersionBumpKind::build};
}

VexoSemVerError VexoSemVerError::unexpectedBumpKind(VexoVersionBumpKind expected, std::string from, std::string to) {
    return {Case::unexpectedBumpKind, {}, std::move(from), std::move(to), expected};
}

}  // namespace vexo
