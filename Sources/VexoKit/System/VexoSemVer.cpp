/*
 * Parses, bumps and checks semantic versions of three 64-bit parts. parsing accepts an optional
 * leading v and exactly three dot-separated non-negative integers; bumped computes the expected
 * next version for a bump kind; validateTransition compares a target with it and sorts a mismatch
 * into a downgrade, a jump of two or more in the leading changed part, or a wrong bump kind.
 */
#include "VexoKit/System/VexoSemVer.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "VexoKit/System/VexoSemVerError.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

std::int64_t nonNegative(std::int64_t value) {
    return std::max<std::int64_t>(value, 0);
}

// A negative part, possible through direct construction or decoding, bumps to 0: -5 gives -4, then
// 0.
std::int64_t next(std::int64_t value) {
    if (value == std::numeric_limits<std::int64_t>::max()) throw std::overflow_error("version component overflow");
    return nonNegative(value + 1);
}

/// Whether `to` lies at least two above `from` (exact for every pair of 64-bit values).
bool atLeastTwoAbove(std::int64_t from, std::int64_t to) {
    // Unsigned subtraction cannot overflow: from INT64_MIN to INT64_MAX gives 2^64-1, and to >
    // from makes the wrapped difference equal the true one.
    return to > from && static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from) >= 2;
}

}  // namespace

VexoSemVer VexoSemVer::make(std::int64_t majorValue, std::int64_t minorValue, std::int64_t patchValue) {
    return {nonNegative(majorValue), nonNegative(minorValue), nonNegative(patchValue)};
}

std::optional<VexoSemVer> VexoSemVer::parsing(std::string_view text) {
    std::string_view rest = UnicodeText::trimWhitespaceAndNewlines(text);
    // One leading v or V is dropped after trimming.
    if (!rest.empty() && (rest.front() == 'v' || rest.front() == 'V')) rest.remove_prefix(1);
    std::int64_t parts[3] = {};
    for (int index = 0; index < 3; ++index) {
        const auto dot = rest.find('.');
        if ((index < 2) != (dot != std::string_view::npos)) return std::nullopt;  // exactly three parts
        // With no dot the last part takes the rest of the text; negative values are rejected.
        const auto value = CLocaleFormat::parseInteger(rest.substr(0, dot));
        if (!value || *value < 0) return std::nullopt;
        parts[index] = *value;
        if (dot != std::string_view::npos) rest.remove_prefix(dot + 1);
    }
    return VexoSemVer{parts[0], parts[1], parts[2]};
}

VexoSemVer VexoSemVer::parse(std::string_view text) {
    if (auto version = parsing(text)) return *version;
    throw VexoSemVerError::invalidFormat(std::string(text));
}

VexoSemVer VexoSemVer::bumped(VexoVersionBumpKind kind) const {
    switch (kind) {
    case VexoVersionBumpKind::build:
        // Keeps the numbers and only raises negative parts to 0.
        return make(major, minor, patch);
    case VexoVersionBumpKind::patch:
        return {nonNegative(major), nonNegative(minor), next(patch)};
    case VexoVersionBumpKind::minor:
        return {nonNegative(major), next(minor), 0};
    case VexoVersionBumpKind::major:
        return {next(major), 0, 0};
    }
    // Reached only for a value outside the listed kinds, which returns the version unchanged.
    return *this;
}

void VexoSemVer::validateTransition(const VexoSemVer& from, const VexoSemVer& to, VexoVersionBumpKind kind) {
    // Checked first, so a lower target is always reported as a downgrade.
    if (to < from) throw VexoSemVerError::downgradeNotAllowed(from.description(), to.description());
    // From 1.2.3 with a patch bump, 1.2.4 passes, 1.2.5 is a multi-step jump and 1.3.0 is an
    // unexpected bump kind; the same version passes only with a build bump.
    if (to == from.bumped(kind)) return;
    const bool multiStep = atLeastTwoAbove(from.major, to.major) ||
                           (to.major == from.major && atLeastTwoAbove(from.minor, to.minor)) ||
                           (to.major == from.major && to.minor == from.minor && atLeastTwoAbove(from.patch, to.patch));
    if (multiStep) throw VexoSemVerError::multiStepJumpBlocked(from.description(), to.description());
    throw VexoSemVerError::unexpectedBumpKind(kind, from.description(), to.description());
}

std::string VexoSemVer::description() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

Json JSONCoder<VexoSemVer>::encode(const VexoSemVer& version) {
    return JSONObjectWriter()
        .field("major", version.major)
        .field("minor", version.minor)
        .field("patch", version.patch)
        .take();
}

VexoSemVer JSONCoder<VexoSemVer>::decode(const Json& json) {
    const JSONObjectReader reader(json);
    // Decoding keeps negative parts; bumped and next raise them to 0 later.
    return VexoSemVer{reader.required<std::int64_t>("major"), reader.required<std::int64_t>("minor"),
                      reader.required<std::int64_t>("patch")};
}

}  // namespace vexo
