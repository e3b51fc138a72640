/*
 * Describes each supported language and decides which one is in use. Fixed facts come from kInfo,
 * indexed by the enum value. The stored setting in UserDefaults holds a raw code or the
 * follow-system code; it is resolved through match, with the system's preferred tags as the
 * fallback and en as the last resort. setCurrent and setFollowSystem write the setting, preload
 * the language and post vexoLanguageDidChange. A process-wide guard lets applyFollowSystem keep
 * the follow-system setting while its action calls setCurrent.
 */
#include "VexoKit/Localization/VexoLanguage.hpp"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "VexoKit/Localization/VexoLocalizationStore.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"
#include "VexoKit/Utilities/PreferredLanguages.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

namespace {

struct LanguageInfo {
    std::string_view nativeName;
    std::string_view englishName;
    std::string_view shortCode;
    bool isRTL;
};

// In declaration order.
constexpr std::array<LanguageInfo, VexoLanguage::caseCount> kInfo{{
    {"العربية", "Arabic", "AR", true},
    {"Azərbaycanca", "Azerbaijani", "AZ", false},
    {"Български", "Bulgarian", "BG", false},
    {"Català", "Catalan", "CA", false},
    {"Čeština", "Czech", "CS", false},
    {"Dansk", "Danish", "DA", false},
    {"Deutsch", "German", "DE", false},
    {"Ελληνικά", "Greek", "EL", false},
    {"English", "English", "EN", false},
    {"Español", "Spanish", "ES", false},
    {"فارسی", "Persian", "FA", true},
    {"Suomi", "Finnish", "FI", false},
    {"Français", "French", "FR", false},
    {"עברית", "Hebrew", "HE", true},
    {"हिन्दी", "Hindi", "HI", false},
    {"Hrvatski", "Croatian", "HR", false},
    {"Magyar", "Hungarian", "HU", false},
    {"Bahasa Indonesia", "Indonesian", "ID", false},
    {"Italiano", "Italian", "IT", false},
    {"日本語", "Japanese", "JA", false},
    {"한국어", "Korean", "KO", false},
    {"Bahasa Melayu", "Malay", "MS", false},
    {"Norsk Bokmål", "Norwegian Bokmål", "NB", false},
    {"Nederlands", "Dutch", "NL", false},
    {"Polski", "Polish", "PL", false},
    {"Português (Brasil)", "Portuguese (Brazil)", "PT", false},
    {"Português (Portugal)", "Portuguese (Portugal)", "PT-PT", false},
    {"Română", "Romanian", "RO", false},
    {"Русский", "Russian", "RU", false},
    {"Slovenčina", "Slovak", "SK", false},
    {"Svenska", "Swedish", "SV", false},
    {"ไทย", "Thai", "TH", false},
    {"Türkçe", "Turkish", "TR", false},
    {"Українська", "Ukrainian", "UK", false},
    {"Tiếng Việt", "Vietnamese", "VI", false},
    {"简体中文", "Chinese (Simplified)", "ZH", false},
    {"繁體中文", "Chinese (Traditional)", "ZH-TW", false},
}};

constexpr auto& kCases = EnumTraits<VexoLanguage>::cases;
static_assert(kCases.size() == VexoLanguage::caseCount);

// Builds the array of every case at compile time, so allCases can return a fixed-size span over
// it.
template <std::size_t... I>
constexpr std::array<VexoLanguage, sizeof...(I)> languagesOf(std::index_sequence<I...>) {
    return {kCases[I].value...};
}
constexpr auto kAll = languagesOf(std::make_index_sequence<VexoLanguage::caseCount>{});

// Each case's value must equal its position, because info() and rawValue() both index by value.
constexpr bool tableFollowsDeclarationOrder() {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        if (kCases[i].value.value() != i) return false;
    }
    return true;
}
static_assert(tableFollowsDeclarationOrder(), "the language table must follow declaration order");

const LanguageInfo& info(VexoLanguage language) {
    return kInfo[language.value()];
}

// Only ASCII whitespace is trimmed; other Unicode spaces stay in the code.
constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmedCode(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

constexpr char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerASCII(x) == lowerASCII(y); });
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

/// Guards the stored setting while a follow-system action runs.
class VexoLanguagePersistenceGuard {
public:
    static VexoLanguagePersistenceGuard& shared() {
        static VexoLanguagePersistenceGuard guard;
        return guard;
    }
    // A depth rather than a flag, so nested follow-system actions stay suppressed until the
    // outermost one ends. lower never takes it below zero.
    bool isSuppressed() {
        std::lock_guard lock(lock_);
        return suppressDepth_ >= 1;
    }
    void raise() {
        std::lock_guard lock(lock_);
        ++suppressDepth_;
    }
    void lower() {
        std::lock_guard lock(lock_);
        if (suppressDepth_ > 0) --suppressDepth_;
    }

private:
    std::mutex lock_;
    long suppressDepth_ = 0;
};

void preloadAndAnnounce(VexoLanguage language) {
    // The store is asked to preload before observers are notified.
    VexoLocalizationStore::shared().preloadIfNeeded(language);
    NotificationCenter::defaultCenter().post(vexoLanguageDidChange, language);
}

}  // namespace

std::optional<VexoLanguage> VexoLanguage::fromRawValue(std::string_view code) {
    return enumFromRaw<VexoLanguage>(code);
}

std::string_view VexoLanguage::rawValue() const {
    return kCases[value_].raw;
}
std::string_view VexoLanguage::nativeName() const {
    return info(*this).nativeName;
}
std::string_view VexoLanguage::englishName() const {
    return info(*this).englishName;
}
std::string_view VexoLanguage::shortCode() const {
    return info(*this).shortCode;
}
bool VexoLanguage::isRTL() const {
    return info(*this).isRTL;
}

std::string VexoLanguage::displayName() const {
    const auto native = icu::UnicodeString::fromUTF8(nativeName());
    const auto english = icu::UnicodeString::fromUTF8(englishName());
    // Compares case-insensitively, so a language whose two names match is shown once. "English"
    // stays "English", while "Deutsch" becomes "Deutsch (German)".
    if (native.caseCompare(english, U_FOLD_CASE_DEFAULT) == 0) return std::string(nativeName());
    std::string out(nativeName());
    out += " (";
    out += englishName();
    out += ")";
    return out;
}

icu::Locale VexoLanguage::locale() const {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Locale::forLanguageTag(icu::StringPiece(rawValue().data(), static_cast<int32_t>(rawValue().size())),
                                       status);
}

std::optional<VexoLanguage> VexoLanguage::fallbackParent() const {
    // Only ptPT and zhHant have a parent, ptBR and zhHans; every other language has none.
    if (value_ == ptPT) return VexoLanguage(ptBR);
    if (value_ == zhHant) return VexoLanguage(zhHans);
    return std::nullopt;
}

std::span<const VexoLanguage, VexoLanguage::caseCount> VexoLanguage::allCases() {
    return kAll;
}

const std::vector<VexoLanguage>& VexoLanguage::sortedCases() {
    // The user's locale does not change while the process runs.
    static const std::vector<VexoLanguage> sorted = [] {
        std::vector<VexoLanguage> out(kAll.begin(), kAll.end());
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
        if (U_SUCCESS(status) && collator) {
            collator->setStrength(icu::Collator::SECONDARY);  // letter case does not count
            std::stable_sort(out.begin(), out.end(), [&](VexoLanguage a, VexoLanguage b) {
                UErrorCode s = U_ZERO_ERROR;
                const auto order = collator->compareUTF8(
                    icu::StringPiece(a.englishName().data(), static_cast<int32_t>(a.englishName().size())),
                    icu::StringPiece(b.englishName().data(), static_cast<int32_t>(b.englishName().size())), s);
                // A failed comparison counts as "not less", so the stable sort leaves that pair
                // where it was.
                return U_SUCCESS(s) && order == UCOL_LESS;
            });
        } else {
            // Without a collator, the English names are compared byte by byte after lowering ASCII
            // letters.
            std::stable_sort(out.begin(), out.end(), [](VexoLanguage a, VexoLanguage b) {
                return asciiLower(a.englishName()) < asciiLower(b.englishName());
            });
        }
        return out;
    }();
    return sorted;
}

std::string VexoLanguage::storedPreferenceCode() {
    const auto stored = UserDefaults::standard()->string(defaultsKey);
    // A missing or blank setting means following the system.
    if (!stored) return std::string(systemPreferenceCode);
    const auto value = trimmedCode(*stored);
    if (value.empty()) return std::string(systemPreferenceCode);
    return std::string(value);
}

bool VexoLanguage::isFollowingSystem() {
    return equalsIgnoringCase(storedPreferenceCode(), systemPreferenceCode);
}

VexoLanguage VexoLanguage::current() {
    const std::string stored = storedPreferenceCode();
    // A stored code that matches no language also falls through to the system's choice.
    if (!equalsIgnoringCase(stored, systemPreferenceCode)) {
        if (auto language = match(stored)) return *language;
    }
    return systemResolved();
}

VexoLanguage VexoLanguage::systemResolved() {
    return resolve(PreferredLanguages::system());
}

VexoLanguage VexoLanguage::resolve(std::span<const std::string> tags) {
    for (const auto& tag : tags) {
        if (auto language = match(tag)) return *language;
    }
    // en is the answer when no preferred tag matches any language.
    return en;
}

std::optional<VexoLanguage> VexoLanguage::match(std::string_view rawTag) {
    std::string tag(trimmedCode(rawTag));
    // "zh_Hant_TW" becomes "zh-Hant-TW". If no raw value equals it, ignoring ASCII case, the zh
    // rule below finds "hant" and returns zhHant, while "zh-CN" returns zhHans.
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (tag.empty()) return std::nullopt;
    for (const auto& c : kCases) {
        if (equalsIgnoringCase(tag, c.raw)) return c.value;
    }
    const std::string lower = asciiLower(tag);
    if (lower == "zh" || startsWith(lower, "zh-")) {
        const bool traditional = lower.find("hant") != std::string::npos || lower.find("-tw") != std::string::npos ||
                                 lower.find("-hk") != std::string::npos || lower.find("-mo") != std::string::npos;
        return traditional ? zhHant : zhHans;
    }
    // A tag starting "pt-pt" gives ptPT; any other Portuguese tag, such as "pt-AO" or plain "pt",
    // gives ptBR.
    if (lower == "pt" || startsWith(lower, "pt-")) return startsWith(lower, "pt-pt") ? ptPT : ptBR;
    // "no", "nb" and "nn", alone or followed by subtags, all resolve to nb.
    for (std::string_view norwegian : {"no", "nb", "nn"}) {
        if (lower == norwegian || startsWith(lower, std::string(norwegian) + "-")) return nb;
    }
    std::string_view rest(lower);
    std::string_view first;
    // Takes the first non-empty subtag, so leading dashes are skipped: "-de-AT" yields "de".
    while (!rest.empty() && first.empty()) {
        const auto dash = rest.find('-');
        first = rest.substr(0, dash);
        rest = dash == std::string_view::npos ? std::string_view{} : rest.substr(dash + 1);
    }
    if (first == "iw") return he;
    if (first == "in") return id;
    // Script and region subtags are dropped here, so a tag resolves when its first subtag alone
    // equals some case's raw value.
    for (const auto& c : kCases) {
        if (equalsIgnoringCase(first, c.raw)) return c.value;
    }
    return std::nullopt;
}

void VexoLanguage::setCurrent(VexoLanguage language) {
    // While the guard is raised, the stored setting is left as is, but the language is still
    // preloaded and announced.
    if (!VexoLanguagePersistenceGuard::shared().isSuppressed()) {
        UserDefaults::standard()->set(defaultsKey, std::string(language.rawValue()));
    }
    preloadAndAnnounce(language);
}

void VexoLanguage::setFollowSystem() {
    UserDefaults::standard()->set(defaultsKey, std::string(systemPreferenceCode));
    preloadAndAnnounce(systemResolved());
}

void VexoLanguage::applyFollowSystem(const std::function<void()>& action) {
    // The follow-system code is written before the guard goes up, so this write is never
    // suppressed.
    setFollowSystem();
    auto& guard = VexoLanguagePersistenceGuard::shared();
    guard.raise();
    struct Lower {
        VexoLanguagePersistenceGuard& guard;
        ~Lower() { guard.lower(); }
    } lower{guard};
    if (action) action();
}

VexoLanguage JSONCoder<VexoLanguage>::decode(const Json& json) {
    // JSON that is not a string counts as empty and resolves to the system's language; decoding
    // never fails.
    const std::string text = json.is_string() ? json.get<std::string>() : std::string();
    const auto value = trimmedCode(text);
    if (value.empty() || equalsIgnoringCase(value, VexoLanguage::systemPreferenceCode))
        return VexoLanguage::systemResolved();
    // An exact raw value is tried before the looser match.
    if (auto exact = VexoLanguage::fromRawValue(value)) return *exact;
    if (auto matched = VexoLanguage::match(value)) return *matched;
    return VexoLanguage::systemResolved();
}

}  // namespace vexo
