#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Localization/CompiledTemplate.hpp"
#include "VexoKit/Localization/LoadedLanguageCatalog.hpp"

namespace vexo {
namespace {

std::optional<std::string> applied(std::string_view source, std::string_view target, std::string_view text) {
    auto t = CompiledTemplate::compile(source, target);
    if (!t) return std::nullopt;
    return t->apply(text);
}

TEST(CompiledTemplate, CompilesPlaceholdersInOrderFromZero) {
    auto fan = CompiledTemplate::compile("Fan {0}: {1} RPM", "Lüfter {0}: {1} U/min");
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->sourceLiterals, (std::vector<std::string>{"Fan ", ": ", " RPM"}));
    EXPECT_EQ(fan->placeholderCount, 2);
    EXPECT_EQ(fan->literalWeight, 10u);

    // {1} before {0}: one placeholder, and "{1}" is literal text.
    auto swapped = CompiledTemplate::compile("a {1} b {0} c", "x");
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->placeholderCount, 1);
    EXPECT_EQ(swapped->sourceLiterals, (std::vector<std::string>{"a {1} b ", " c"}));

    // A gap ends the pattern: {2} without {1} stays literal.
    auto gap = CompiledTemplate::compile("x {0} y {2}", "t");
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->placeholderCount, 1);
    EXPECT_EQ(gap->sourceLiterals.back(), " y {2}");

    // Weight is counted in user-perceived characters, not bytes.
    auto emoji = CompiledTemplate::compile("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD{0}", "t");  // thumbs up, skin tone
    EXPECT_FALSE(emoji);
    auto accented = CompiledTemplate::compile("e\xCC\x81\xC3\xA9{0}", "t");  // two characters, five bytes
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->literalWeight, 2u);

    for (const char* rejected : {"no placeholder", "{0}", "{0}x", "x{0}", "{ 0}", "{00} text"}) {
        EXPECT_FALSE(CompiledTemplate::compile(rejected, "t")) << rejected;
    }
}

TEST(CompiledTemplate, MatchesAndSubstitutes) {
    const struct {
        const char* source;
        const char* target;
        const char* text;
        std::optional<std::string> result;
    } cases[] = {
        {"Fan {0}: {1} RPM", "Lüfter {0}: {1} U/min", "Fan 2: 1800 RPM", "Lüfter 2: 1800 U/min"},
        {"Fan {0}: {1} RPM", "{1} U/min ({0})", "Fan 2: 1800 RPM", "1800 U/min (2)"},
        // Every captured value but the last is the shortest possible.
        {"{0}: {1} ok", "[{0}|{1}]", "a: b: c ok", "[a|b: c]"},
        // A repeated placeholder receives the value each time; an omitted one drops it.
        {"Copy {0} now", "{0} {0}!", "Copy file now", "file file!"},
        {"Got {0} and {1}", "only {1}", "Got x and y", "only y"},
        // Placeholders without a captured value stay as they are.
        {"Load {0}%", "Last {0}% {1}", "Load 50%", "Last 50% {1}"},
        // Empty captures fail.
        {"Load {0}%", "t", "Load %", std::nullopt},
        {"{0}: {1} ok", "t", ": b ok", std::nullopt},
        // Adjacent placeholders never match.
        {"ab{0}{1}cd", "t", "abxycd", std::nullopt},
        // The text must begin and end with the outer literals.
        {"Fan {0}: {1} RPM", "t", "Fan 2: 1800 rpm", std::nullopt},
        {"Fan {0}: {1} RPM", "t", "Fan 2 1800 RPM", std::nullopt},
        // Outer literals that overlap in the text leave no middle.
        {"ab{0}ba", "t", "aba", std::nullopt},
        // Literal matches never split a character: "Fan " followed by a combining mark is not "Fan ".
        {"Fan {0}", "L{0}", "Fan \xCC\x81x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(applied(c.source, c.target, c.text), c.result) << c.source << " / " << c.text;
}

TEST(CompiledTemplate, CapturedValuesAreNeverSubstitutedAgain) {
    EXPECT_EQ(applied("Open {0} in {1}", "{1}: {0}", "Open {1} in Finder"), "Finder: {1}");
    EXPECT_EQ(applied("Open {0} in {1}", "{0} / {1}", "Open a{1}b in {0}"), "a{1}b / {0}");
}

TEST(LoadedLanguageCatalog, LooksUpKeyThenTextThenPatterns) {
    LoadedLanguageCatalog::StringMap strings{
        {"greeting.key", "Hallo (Schlüssel)"}, {"Hello", "Hallo"}, {"Empty", ""}, {"OK", "Gut"}};
    LoadedLanguageCatalog::StringMap templates{
        {"Fan {0}: {1} RPM", "Lüfter {0}: {1} U/min"},
        {"Fan {0}", "Ventilator {0}"},   // same bucket, lighter
        {"{0} GB free", "{0} GB frei"},  // only a usable last literal: by suffix
        {"x{0}y", "dropped"},            // neither edge has two characters
        {"Skip {0}", ""},                // empty translation
    };
    const LoadedLanguageCatalog catalog(strings, templates);

    EXPECT_EQ(catalog.lookup("greeting.key", "Hello"), "Hallo (Schlüssel)");
    EXPECT_EQ(catalog.lookup("missing.key", "Hello"), "Hallo");
    EXPECT_EQ(catalog.lookup(std::nullopt, "Hello"), "Hallo");
    EXPECT_EQ(catalog.lookup(std::nullopt, "hello"), std::nullopt);  // exact text only
    EXPECT_EQ(catalog.lookup(std::nullopt, "Empty"), std::nullopt);
    EXPECT_EQ(catalog.lookup(std::nullopt, "OK"), "Gut");  // short texts still match whole entries

    EXPECT_EQ(catalog.lookup(std::nullopt, "Fan 2: 1800 RPM"), "Lüfter 2: 1800 U/min");  // heavier first
    EXPECT_EQ(catalog.lookup(std::nullopt, "Fan 3"), "Ventilator 3");
    EXPECT_EQ(catalog.lookup(std::nullopt, "12.5 GB free"), "12.5 GB frei");
    EXPECT_EQ(catalog.lookup(std::nullopt, "xzy"), std::nullopt);
    EXPECT_EQ(catalog.lookup(std::nullopt, "Skip it"), std::nullopt);
    EXPECT_EQ(catalog.lookup(std::nullopt, "Fa"), std::nullopt);

    EXPECT_EQ(catalog.byPrefix().size(), 1u);
    ASSERT_EQ(catalog.byPrefix().count("Fan"), 1u);
    EXPECT_EQ(catalog.byPrefix().at("Fan").size(), 2u);
    EXPECT_EQ(catalog.bySuffix().count("ree"), 1u);
    EXPECT_TRUE(LoadedLanguageCatalog::empty().isEmpty());
}

TEST(LoadedLanguageCatalog, TwoCharacterLiteralsUseTwoCharacterBuckets) {
    const LoadedLanguageCatalog catalog({}, {{"Hi {0}", "Merhaba {0}"}, {"{0} ok", "{0} tamam"}});
    EXPECT_EQ(catalog.byPrefix().count("Hi "), 1u);  // "Hi " has three characters
    EXPECT_EQ(catalog.lookup(std::nullopt, "Hi there"), "Merhaba there");
    const LoadedLanguageCatalog two({}, {{"Ab{0}", "X{0}"}, {"{0}yz", "{0}Z"}});
    EXPECT_EQ(two.byPrefix().count("Ab"), 1u);
    EXPECT_EQ(two.bySuffix().count("yz"), 1u);
    EXPECT_EQ(two.lookup(std::nullopt, "Abcd"), "Xcd");
    EXPECT_EQ(two.lookup(std::nullopt, "wxyz"), "wxZ");
    // A failing heavier template gives way to the next one of the bucket.
    const LoadedLanguageCatalog fallback({}, {{"Fan {0}: {1} RPM", "A"}, {"Fan {0}", "B {0}"}});
    EXPECT_EQ(fallback.lookup(std::nullopt, "Fan : 1 RPM"), "B : 1 RPM");
}

}  // namespace
}  // namespace vexo
