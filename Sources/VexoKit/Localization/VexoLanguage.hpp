#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The process-local notification posted after every change of the language setting; its
/// object is the new VexoLanguage.
inline constexpr std::string_view vexoLanguageDidChange = "com.morvane.languageDidChange";

/// One of the 37 interface languages, and the per-user language setting.
///
/// Used like an enumeration (`VexoLanguage::de`, `lang == VexoLanguage::ptBR`); the raw value is
/// the language code ("de", "pt-BR", "zh-Hant"), which also identifies the language.
class VexoLanguage {
public:
    enum Case : std::uint8_t {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant
    };
    static constexpr std::size_t caseCount = 37;

    constexpr VexoLanguage(Case value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    constexpr Case value() const { return value_; }
    constexpr bool operator==(const VexoLanguage&) const = default;

    /// Exact, case-sensitive code → language.
    static std::optional<VexoLanguage> fromRawValue(std::string_view code);

    std::string_view rawValue() const;
    std::string_view nativeName() const;
    std::string_view englishName() const;
    /// "PT", "PT-PT", "ZH", "ZH-TW"; every other language its code in capitals.
    std::string_view shortCode() const;
    /// The native name alone when it equals the English name ignoring case (English only);
    /// otherwise "Native (English)".
    std::string displayName() const;
    bool isRTL() const;
    icu::Locale locale() const;
    /// ptBR for ptPT, zhHans for zhHant, none for every other language.
    std::optional<VexoLanguage> fallbackParent() const;

    /// "com.morvane.preferredLanguage" in the standard user defaults.
    static constexpr std::string_view defaultsKey = "com.morvane.preferredLanguage";
    /// The stored value that makes the language follow the system.
    static constexpr std::string_view systemPreferenceCode = "system";

    /// The 37 languages in declaration order.
    static std::span<const VexoLanguage, caseCount> allCases();
    /// The 37 languages by English name, compared case-insensitively with the user's locale;
    /// equal names keep declaration order.
    static const std::vector<VexoLanguage>& sortedCases();

    /// The language to show now: the stored choice when it names a language, else the
    /// system's. Read afresh on every call.
    static VexoLanguage current();
    /// The first of the system's preferred languages that names a language; English when none does.
    static VexoLanguage systemResolved();
    static bool isFollowingSystem();
    /// The stored setting, trimmed; "system" when missing, not a string or blank.
    static std::string storedPreferenceCode();
    /// Maps any locale tag ("en_US", "zh-Hant-HK", "iw-IL") to a language, or none.
    static std::optional<VexoLanguage> match(std::string_view tag);
    /// The language of the first tag that matches; English when none does.
    static VexoLanguage resolve(std::span<const std::string> tags);

    /// Makes `language` the explicit choice (unless a follow-system action is running), preloads
    /// its packs and posts vexoLanguageDidChange on the calling thread.
    static void setCurrent(VexoLanguage language);
    /// Stores "system", preloads the system's language and posts vexoLanguageDidChange with it.
    static void setFollowSystem();
    /// setFollowSystem(), then runs `action` while choices made by setCurrent are shown and
    /// announced but not stored, so "system" stays stored.
    static void applyFollowSystem(const std::function<void()>& action);

private:
    Case value_;
};

template <>
struct EnumTraits<VexoLanguage> {
    static constexpr std::array cases{
        EnumCase<VexoLanguage>{VexoLanguage::ar, "ar"},         EnumCase<VexoLanguage>{VexoLanguage::az, "az"},
        EnumCase<VexoLanguage>{VexoLanguage::bg, "bg"},         EnumCase<VexoLanguage>{VexoLanguage::ca, "ca"},
        EnumCase<VexoLanguage>{VexoLanguage::cs, "cs"},         EnumCase<VexoLanguage>{VexoLanguage::da, "da"},
        EnumCase<VexoLanguage>{VexoLanguage::de, "de"},         EnumCase<VexoLanguage>{VexoLanguage::el, "el"},
        EnumCase<VexoLanguage>{VexoLanguage::en, "en"},         EnumCase<VexoLanguage>{VexoLanguage::es, "es"},
        EnumCase<VexoLanguage>{VexoLanguage::fa, "fa"},         EnumCase<VexoLanguage>{VexoLanguage::fi, "fi"},
        EnumCase<VexoLanguage>{VexoLanguage::fr, "fr"},         EnumCase<VexoLanguage>{VexoLanguage::he, "he"},
        EnumCase<VexoLanguage>{VexoLanguage::hi, "hi"},         EnumCase<VexoLanguage>{VexoLanguage::hr, "hr"},
        EnumCase<VexoLanguage>{VexoLanguage::hu, "hu"},         EnumCase<VexoLanguage>{VexoLanguage::id, "id"},
        EnumCase<VexoLanguage>{VexoLanguage::it, "it"},         EnumCase<VexoLanguage>{VexoLanguage::ja, "ja"},
        EnumCase<VexoLanguage>{VexoLanguage::ko, "ko"},         EnumCase<VexoLanguage>{VexoLanguage::ms, "ms"},
        EnumCase<VexoLanguage>{VexoLanguage::nb, "nb"},         EnumCase<VexoLanguage>{VexoLanguage::nl, "nl"},
        EnumCase<VexoLanguage>{VexoLanguage::pl, "pl"},         EnumCase<VexoLanguage>{VexoLanguage::ptBR, "pt-BR"},
        EnumCase<VexoLanguage>{VexoLanguage::ptPT, "pt-PT"},    EnumCase<VexoLanguage>{VexoLanguage::ro, "ro"},
        EnumCase<VexoLanguage>{VexoLanguage::ru, "ru"},         EnumCase<VexoLanguage>{VexoLanguage::sk, "sk"},
        EnumCase<VexoLanguage>{VexoLanguage::sv, "sv"},         EnumCase<VexoLanguage>{VexoLanguage::th, "th"},
        EnumCase<VexoLanguage>{VexoLanguage::tr, "tr"},         EnumCase<VexoLanguage>{VexoLanguage::uk, "uk"},
        EnumCase<VexoLanguage>{VexoLanguage::vi, "vi"},         EnumCase<VexoLanguage>{VexoLanguage::zhHans, "zh-Hans"},
        EnumCase<VexoLanguage>{VexoLanguage::zhHant, "zh-Hant"}};
};

/// Encodes the code. Decodes leniently: a trimmed exact code, else any tag match(tag) knows;
/// empty, "system" (any case), a non-string or an unknown value give the system's language.
template <>
struct JSONCoder<VexoLanguage> {
    static Json encode(VexoLanguage language) { return std::string(language.rawValue()); }
    static VexoLanguage decode(const Json& json);
};

}  // namespace vexo

template <>
struct std::hash<vexo::VexoLanguage> {
    std::size_t operator()(vexo::VexoLanguage language) const noexcept { return language.value(); }
};
