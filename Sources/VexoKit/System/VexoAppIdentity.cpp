/*
 * Maps a free-form application name to a suite identity by cutting it to its last non-empty
 * dot-component, lower-casing it and keeping only letters, marks and digits. The result is matched
 * first against a small alias table, then against the enum's raw ids. currentAppIdentity tries
 * bundle identifier, display name and bundle name in that order, skipping absent ones, then falls
 * back to the process name.
 */
#include "VexoKit/System/VexoAppIdentity.hpp"

#include <array>
#include <utility>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vexo {
namespace {

// Keys are already in cleaned form, so "Meta Scour View" cleans to "metascourview" and resolves to
// metaScour before any raw id is tried.
constexpr std::array<std::pair<std::string_view, VexoAppIdentity>, 5> aliases{{
    {"vexopilotnav", VexoAppIdentity::vexoPilotWeb},
    {"metascourviewandscour", VexoAppIdentity::metaScour},
    {"metascourview", VexoAppIdentity::metaScour},
    {"snipcarrybase", VexoAppIdentity::snipCarry},
    {"vexojot", VexoAppIdentity::vexoJotter},
}};

/// The last non-empty "."-component, or the whole name when there is none.
std::string_view lastComponent(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0) {
        // For "com.x.vexojot." the first pass finds the trailing dot, so begin equals end and the
        // empty part is skipped. end then moves to that dot, and the next pass yields "vexojot".
        const std::size_t dot = name.rfind('.', end - 1);
        const std::size_t begin = dot == std::string_view::npos ? 0 : dot + 1;
        if (begin < end) return name.substr(begin, end - begin);
        if (dot == std::string_view::npos) break;
        end = dot;
    }
    return name;
}

/// Full Unicode lower-casing, then only letters, marks and digits (in UTF-8).
std::string cleaned(std::string_view text) {
    icu::UnicodeString lower = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    lower.toLower(icu::Locale::getRoot());
    icu::UnicodeString kept;
    for (int32_t i = 0; i < lower.length();) {
        const UChar32 c = lower.char32At(i);
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0) kept.append(c);
        i += U16_LENGTH(c);
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

}  // namespace

std::optional<VexoAppIdentity> resolveAppIdentity(std::string_view name) {
    const std::string key = cleaned(lastComponent(name));
    for (const auto& [alias, identity] : aliases) {
        if (key == alias) return identity;
    }
    return enumFromRaw<VexoAppIdentity>(key);
}

std::optional<VexoAppIdentity> currentAppIdentity(const VexoAppProcessNames& names) {
    for (const auto* name : {&names.bundleIdentifier, &names.displayName, &names.bundleName}) {
        if (!*name) continue;
        if (auto identity = resolveAppIdentity(**name)) return identity;
    }
    return resolveAppIdentity(names.processName);
}

std::optional<VexoAppIdentity> currentAppIdentity() {
    return currentAppIdentity(VexoAppProcessNames::running());
}

}  // namespace vexo
