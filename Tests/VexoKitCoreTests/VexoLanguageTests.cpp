/*
 * Checks the fixed table of 37 languages (codes, short codes, names, fallbacks, right-to-left),
 * matching of locale tags and resolution of preference lists, then the stored language setting.
 * The settings fixture swaps the standard user defaults for one in a temporary folder and fixes
 * the locale variables, so the system language resolves to zhHant: in the LANGUAGE list sr_RS
 * matches nothing and zh_TW matches Traditional Chinese. Setting tests observe the
 * vexoLanguageDidChange notification to count how often a change is announced and with which
 * language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Localization/VexoLanguageSelection.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(VexoLanguage, HasThirtySevenLanguagesInOrder) {
    // Listed in code order; the loop checks allCases index by index and that each code round-trips
    // through fromRawValue.
    const std::vector<std::string> codes = {"ar", "az", "bg", "ca", "cs", "da",      "de",     "el", "en", "es",
                                            "fa", "fi", "fr", "he", "hi", "hr",      "hu",     "id", "it", "ja",
                                            "ko", "ms", "nb", "nl", "pl", "pt-BR",   "pt-PT",  "ro", "ru", "sk",
                                            "sv", "th", "tr", "uk", "vi", "zh-Hans", "zh-Hant"};
    const auto all = VexoLanguage::allCases();
    ASSERT_EQ(all.size(), 37u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rawValue(), codes[i]);
        EXPECT_EQ(VexoLanguage::fromRawValue(codes[i]), all[i]);
    }
    // fromRawValue compares codes exactly, so a lowercased region does not match, unlike match
    // below.
    EXPECT_EQ(VexoLanguage::fromRawValue("pt-br"), std::nullopt);  // exact codes only
    EXPECT_EQ(VexoLanguage::fromRawValue("system"), std::nullopt);

    std::set<std::string_view> shortCodes;
    for (VexoLanguage language : all) {
        shortCodes.insert(language.shortCode());
        EXPECT_EQ(language.isRTL(),
                  language == VexoLanguage::ar || language == VexoLanguage::fa || language == VexoLanguage::he);
        EXPECT_EQ(toJSON(language), std::string(language.rawValue()));
    }
    // 37 distinct entries in the set proves no two languages share a short code.
    EXPECT_EQ(shortCodes.size(), 37u);
    // The two Portuguese and two Chinese variants need different short codes: pt-BR takes plain
    // "PT" and zh-Hans plain "ZH", while the others carry a suffix.
    EXPECT_EQ(VexoLanguage(VexoLanguage::ptBR).shortCode(), "PT");
    EXPECT_EQ(VexoLanguage(VexoLanguage::ptPT).shortCode(), "PT-PT");
    EXPECT_EQ(VexoLanguage(VexoLanguage::zhHans).shortCode(), "ZH");
    EXPECT_EQ(VexoLanguage(VexoLanguage::zhHant).shortCode(), "ZH-TW");
    EXPECT_EQ(VexoLanguage(VexoLanguage::nb).shortCode(), "NB");

    EXPECT_EQ(VexoLanguage(VexoLanguage::en).displayName(), "English");
    // The native name comes first with the English name in parentheses; English itself has no
    // suffix.
    EXPECT_EQ(VexoLanguage(VexoLanguage::de).displayName(), "Deutsch (German)");
    EXPECT_EQ(VexoLanguage(VexoLanguage::ptBR).displayName(), "Português (Brasil) (Portuguese (Brazil))");
    EXPECT_EQ(VexoLanguage(VexoLanguage::tr).displayName(), "Türkçe (Turkish)");

    // Only the regional variants fall back, each to its sibling; pt-BR and zh-Hans are roots with
    // no parent.
    EXPECT_EQ(VexoLanguage(VexoLanguage::ptPT).fallbackParent(), VexoLanguage::ptBR);
    EXPECT_EQ(VexoLanguage(VexoLanguage::zhHant).fallbackParent(), VexoLanguage::zhHans);
    EXPECT_EQ(VexoLanguage(VexoLanguage::ptBR).fallbackParent(), std::nullopt);
    EXPECT_EQ(VexoLanguage(VexoLanguage::zhHans).fallbackParent(), std::nullopt);
    EXPECT_STREQ(VexoLanguage(VexoLanguage::ptBR).locale().getCountry(), "BR");
}

// Sorting by English name differs from code order, e.g. zh-Hans sorts as "Chinese (Simplified)"
// right after Catalan, and nb as "Norwegian Bokmål" after Malay.
TEST(VexoLanguage, SortedCasesFollowEnglishNames) {
    const auto& sorted = VexoLanguage::sortedCases();
    std::vector<std::string_view> names;
    for (VexoLanguage language : sorted) names.push_back(language.englishName());
    const std::vector<std::string_view> expected = {"Arabic",
                                                    "Azerbaijani",
                                                    "Bulgarian",
                                                    "Catalan",
                                                    "Chinese (Simplified)",
                                                    "Chinese (Traditional)",
                                                    "Croatian",
                                                    "Czech",
                                                    "Danish",
                                                    "Dutch",
                                                    "English",
                                                    "Finnish",
                                                    "French",
                                                    "German",
                                                    "Greek",
                                                    "Hebrew",
                                                    "Hindi",
                                                    "Hungarian",
                                                    "Indonesian",
                                                    "Italian",
                                                    "Japanese",
                                                    "Korean",
                                                    "Malay",
                                                    "Norwegian Bokmål",
                                                    "Persian",
                                                    "Polish",
                                                    "Portuguese (Brazil)",
                                                    "Portuguese (Portugal)",
                                                    "Romanian",
                                                    "Russian",
                                                    "Slovak",
                                                    "Spanish",
                                                    "Swedish",
                                                    "Thai",
                                                    "Turkish",
                                                    "Ukrainian",
                                                    "Vietnamese"};
    EXPECT_EQ(names, expected);
}

// match is case-insensitive, trims whitespace, accepts '-' or '_', skips a leading separator and
// maps legacy or related codes (iw to he, in to id, no and nn to nb). For Chinese a TW, HK or MO
// region selects Traditional before any script subtag is looked at; bare zh or zh-CN gives
// Simplified. Portuguese is Portugal only with a PT region, otherwise Brazil. The language subtag
// must match whole, so zhx and ptx-BR fail.
TEST(VexoLanguage, MatchesLocaleTags) {
    const struct {
        const char* tag;
        std::optional<VexoLanguage> language;
    } cases[] = {
        {"en", VexoLanguage::en},
        {"EN", VexoLanguage::en},
        {"en-GB", VexoLanguage::en},
        {"en_US", VexoLanguage::en},
        {"  de-AT\n", VexoLanguage::de},
        {"pt-br", VexoLanguage::ptBR},
        {"ZH-HANT", VexoLanguage::zhHant},
        {"zh", VexoLanguage::zhHans},
        {"zh-CN", VexoLanguage::zhHans},
        {"zh-TW", VexoLanguage::zhHant},
        {"zh-Hant-HK", VexoLanguage::zhHant},
        {"zh-Hans-HK", VexoLanguage::zhHant},  // the region test comes before any script test
        {"zh_MO", VexoLanguage::zhHant},
        {"pt", VexoLanguage::ptBR},
        {"pt-PT", VexoLanguage::ptPT},
        {"pt_pt", VexoLanguage::ptPT},
        {"pt-AO", VexoLanguage::ptBR},
        {"no-NO", VexoLanguage::nb},
        {"nn", VexoLanguage::nb},
        {"nb_NO", VexoLanguage::nb},
        {"iw-IL", VexoLanguage::he},
        {"in", VexoLanguage::id},
        {"-fr-CA", VexoLanguage::fr},
        {"sr-Latn", std::nullopt},
        {"sr-RS", std::nullopt},
        {"zhx", std::nullopt},
        {"ptx-BR", std::nullopt},
        {"", std::nullopt},
        {"  \t", std::nullopt},
        {"system", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoLanguage::match(c.tag), c.language) << '"' << c.tag << '"';

    const std::vector<std::string> preferences = {"sr-RS", "zh-Hant-TW", "en-US"};
    // resolve returns the first preference that matches: sr-RS is skipped and zh-Hant-TW gives
    // zhHant before en-US is reached.
    EXPECT_EQ(VexoLanguage::resolve(preferences), VexoLanguage::zhHant);
    const std::vector<std::string> nothing = {"sr-RS", "xx"};
    // When no preference matches, resolve falls back to English.
    EXPECT_EQ(VexoLanguage::resolve(nothing), VexoLanguage::en);
}

/// Points the standard user defaults at a temporary folder and the environment's language
/// variables at known values for the duration of a test.
class LanguageSettingTest : public ::testing::Test {
protected:
    // Keeps the previous standard defaults so TearDown can put them back after the test.
    void SetUp() override {
        previous_ = UserDefaults::standard();
        defaults_ = std::make_shared<UserDefaults>("com.morvane.vexokesra", dir_.path());
        UserDefaults::setStandard(defaults_);
    }
    void TearDown() override { UserDefaults::setStandard(previous_); }

    // A store counts only if set returns a false value; any other result fails the test there.
    void store(const nlohmann::json& value) { ASSERT_FALSE(defaults_->set(VexoLanguage::defaultsKey, value)); }
    std::optional<std::string> stored() const { return defaults_->string(VexoLanguage::defaultsKey); }

    TempDir dir_;
    std::shared_ptr<UserDefaults> defaults_;
    std::shared_ptr<UserDefaults> previous_;
    // System preferences: the first that matches wins.
    ScopedEnv language_{"LANGUAGE", "sr_RS:zh_TW.UTF-8:en_US"};
    // nullopt leaves these variables unset, so only LANGUAGE and LANG feed the system language.
    ScopedEnv lcAll_{"LC_ALL", std::nullopt};
    ScopedEnv lcMessages_{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang_{"LANG", "C.UTF-8"};
    // Preloading on a change reads packs: keep it away from the user's own folders.
    ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() / "data").string()};
};

TEST_F(LanguageSettingTest, SystemLanguagesComeFromTheEnvironment) {
    EXPECT_EQ(VexoLanguage::systemResolved(), VexoLanguage::zhHant);
    {
        ScopedEnv noList("LANGUAGE", std::nullopt);
        ScopedEnv messages("LC_MESSAGES", "de_AT.UTF-8@euro");
        // Without LANGUAGE, LC_MESSAGES is read and its encoding and @ modifier are dropped:
        // de_AT.UTF-8@euro gives de.
        EXPECT_EQ(VexoLanguage::systemResolved(), VexoLanguage::de);
        ScopedEnv all("LC_ALL", "tr_TR.UTF-8");
        EXPECT_EQ(VexoLanguage::systemResolved(), VexoLanguage::tr);  // LC_ALL beats LC_MESSAGES
    }
    ScopedEnv noList("LANGUAGE", "");
    // The inner overrides are gone and LANGUAGE is empty; C matches no language, so resolution
    // falls back to English.
    EXPECT_EQ(VexoLanguage::systemResolved(), VexoLanguage::en);  // only "C" is left
}

TEST_F(LanguageSettingTest, StoredValuesThatMeanSystem) {
    // Null, empty or blank strings, "system" in any case and non-string values all mean following
    // the system.
    const nlohmann::json values[] = {nullptr, "", "  \n", "SYSTEM", "system", 42, true};
    for (const auto& value : values) {
        store(value);
        EXPECT_TRUE(VexoLanguage::isFollowingSystem()) << value;
        EXPECT_EQ(VexoLanguage::current(), VexoLanguage::zhHant) << value;
        EXPECT_EQ(VexoLanguageSelection::current(), VexoLanguageSelection::system()) << value;
    }
    store(" system ");
    // The stored preference code is returned trimmed.
    EXPECT_EQ(VexoLanguage::storedPreferenceCode(), "system");
}

TEST_F(LanguageSettingTest, StoredValuesAreReadLeniently) {
    // An explicit value is matched like a locale tag, so de_DE selects German.
    store("de_DE");
    EXPECT_FALSE(VexoLanguage::isFollowingSystem());
    EXPECT_EQ(VexoLanguage::current(), VexoLanguage::de);
    EXPECT_EQ(VexoLanguageSelection::current(), VexoLanguageSelection::explicitLanguage(VexoLanguage::de));

    // A stored value naming no language shows the system's language, reported as explicit.
    store("xx");
    EXPECT_EQ(VexoLanguage::current(), VexoLanguage::zhHant);
    EXPECT_EQ(VexoLanguageSelection::current(), VexoLanguageSelection::explicitLanguage(VexoLanguage::zhHant));
    // A system selection resolves to the same language as the environment, zhHant here; an
    // explicit one resolves to its own language.
    EXPECT_EQ(VexoLanguageSelection::system().resolvedLanguage(), VexoLanguage::zhHant);
    EXPECT_EQ(VexoLanguageSelection::explicitLanguage(VexoLanguage::fi).resolvedLanguage(), VexoLanguage::fi);
}

TEST_F(LanguageSettingTest, SetCurrentStoresAndPostsOnce) {
    std::vector<VexoLanguage> posted;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        std::string(vexoLanguageDidChange),
        [&](const Notification& n) { posted.push_back(std::any_cast<VexoLanguage>(n.object)); });

    // setCurrent writes the raw code and posts one notification carrying the language as its
    // object.
    VexoLanguage::setCurrent(VexoLanguage::fr);
    EXPECT_EQ(stored(), "fr");
    EXPECT_EQ(VexoLanguage::current(), VexoLanguage::fr);
    EXPECT_EQ(posted, std::vector<VexoLanguage>{VexoLanguage::fr});

    // The language already shown is stored and announced again.
    VexoLanguage::setCurrent(VexoLanguage::fr);
    EXPECT_EQ(posted.size(), 2u);

    VexoLanguage::setCurrent(VexoLanguage::ptPT);
    // The stored form is the raw code with a hyphen, pt-PT.
    EXPECT_EQ(stored(), "pt-PT");
    EXPECT_EQ(VexoLanguage::current(), VexoLanguage::ptPT);

    VexoLanguage::setFollowSystem();
    EXPECT_EQ(stored(), "system");
    EXPECT_EQ(posted.back(), VexoLanguage::zhHant);
    // Four posts in all: fr, fr, pt-PT, then the system's zhHant from setFollowSystem.
    EXPECT_EQ(posted.size(), 4u);
}

TEST_F(LanguageSettingTest, FollowingTheSystemThroughAMenuKeepsSystemStored) {
    std::vector<VexoLanguage> posted;
    auto observation = NotificationCenter::defaultCenter().addObserver(
        std::string(vexoLanguageDidChange),
        [&](const Notification& n) { posted.push_back(std::any_cast<VexoLanguage>(n.object)); });

    store("de");
    // While the action runs, its setCurrent call does not overwrite the stored "system", yet both
    // it and applyFollowSystem post, giving two zhHant notifications.
    VexoLanguage::applyFollowSystem([] { VexoLanguage::setCurrent(VexoLanguage::systemResolved()); });
    EXPECT_EQ(stored(), "system");
    EXPECT_TRUE(VexoLanguage::isFollowingSystem());
    EXPECT_EQ(posted, (std::vector<VexoLanguage>{VexoLanguage::zhHant, VexoLanguage::zhHant}));

    // The guard is down again: a later explicit choice is stored.
    VexoLanguage::setCurrent(VexoLanguage::it);
    EXPECT_EQ(stored(), "it");

    // Also when the action throws.
    EXPECT_THROW(VexoLanguage::applyFollowSystem([] { throw std::runtime_error("menu failed"); }), std::runtime_error);
    VexoLanguage::setCurrent(VexoLanguage::ja);
    EXPECT_EQ(stored(), "ja");
}

// Decoding never throws here: tags match leniently, and "system", an empty string, an unknown name
// or a number all decode to the system's language, zhHant.
TEST_F(LanguageSettingTest, DecodesLanguagesLeniently) {
    const struct {
        nlohmann::json json;
        VexoLanguage language;
    } cases[] = {
        {"de", VexoLanguage::de},        {" pt-PT ", VexoLanguage::ptPT},   {"en_GB", VexoLanguage::en},
        {"zh-HK", VexoLanguage::zhHant}, {"system", VexoLanguage::zhHant},  {"System", VexoLanguage::zhHant},
        {"", VexoLanguage::zhHant},      {"klingon", VexoLanguage::zhHant}, {12, VexoLanguage::zhHant},
    };
    for (const auto& c : cases) EXPECT_EQ(fromJSON<VexoLanguage>(c.json), c.language) << c.json;
}

}  // namespace
}  // namespace vexo
