/*
 * Checks TextLengthLimit, which counts characters as they are seen (one character may span several
 * code points) and cuts only between them, within both a character limit and a byte budget. Also
 * checks that AutomationRule::fittedToLimits applies those limits to a rule's name and shortcut.
 */
#include <gtest/gtest.h>

#include <string>

#include "VexoKesraCore/Models/AutomationRule.hpp"
#include "VexoKesraCore/Models/TextLengthLimit.hpp"
#include "VexoKesraCoreTests/ConfigurationTestSupport.hpp"

namespace vexo {
namespace {

using testing::repeatedText;

const std::string cjk = "\xE6\xBC\xA2";                       // 漢, 3 bytes
const std::string emoji = "\xF0\x9F\x98\x80";                 // 😀, 4 bytes (a surrogate pair in UTF-16)
const std::string flag = "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7";  // 🇹🇷, two code points, 8 bytes
const std::string accented = "e\xCC\x81";                     // e + combining acute, 3 bytes
const std::string family =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // 👨‍👩‍👧, 18 bytes

// In the last cut case, "e" plus 11 two-byte marks is 23 bytes, within three characters' 24 bytes;
// a twelfth mark would make 25.
TEST(TextLengthLimit, CountsCharactersAsTheUserSeesThemAndCutsOnlyBetweenThem) {
    const struct {
        const char* what;
        std::size_t characters;
        std::string text;
        std::string kept;
    } cases[] = {
        {"empty", 100, "", ""},
        {"ASCII at the limit", 100, std::string(100, 'a'), std::string(100, 'a')},
        {"ASCII one over", 100, std::string(101, 'a'), std::string(100, 'a')},
        {"ASCII far over", 100, std::string(32767, 'a'), std::string(100, 'a')},
        {"CJK at the limit", 100, repeatedText(cjk, 100), repeatedText(cjk, 100)},
        {"CJK one over", 100, repeatedText(cjk, 101), repeatedText(cjk, 100)},
        {"CJK as Qt's default maximum takes it", 100, testing::olderBuildsLongestName(), repeatedText(cjk, 100)},
        {"emoji at the limit", 100, repeatedText(emoji, 100), repeatedText(emoji, 100)},
        {"emoji one over", 100, repeatedText(emoji, 101), repeatedText(emoji, 100)},
        {"ASCII then an emoji over the limit", 3, "ab" + emoji + emoji, "ab" + emoji},
        {"flags at the limit", 3, repeatedText(flag, 3), repeatedText(flag, 3)},
        {"flags one over: never half a flag", 3, repeatedText(flag, 4), repeatedText(flag, 3)},
        {"accented letters one over", 3, repeatedText(accented, 4), repeatedText(accented, 3)},
        {"a mark after the last letter stays with it", 3, "ab" + accented, "ab" + accented},
        // Two families take 36 bytes, more than 3 characters' 24: the second is left out whole.
        {"characters of many code points stop at the byte budget", 3, family + family + "a", family},
        // One character longer than the whole budget is cut between code points.
        {"one character beyond the byte budget", 3, "e" + repeatedText("\xCC\x81", 30), "e" + repeatedText("\xCC\x81", 11)},
        {"no characters", 0, "abc", ""},
    };
    // Each case is checked three ways: fitted gives the kept text, admits is true exactly when
    // nothing had to be cut, and every kept text is itself admitted.
    for (const auto& c : cases) {
        const TextLengthLimit limit{c.characters};
        EXPECT_EQ(limit.fitted(c.text), c.kept) << c.what;
        EXPECT_EQ(limit.admits(c.text), c.kept == c.text) << c.what;
        EXPECT_TRUE(limit.admits(c.kept)) << c.what;
    }
}

// widestText gives a string the limit admits, and adding a single byte must tip it over, so the
// string sits exactly at the edge of the budget.
TEST(TextLengthLimit, TheWidestTextOfALimitIsWithinIt) {
    for (const std::size_t characters : {1u, 100u, 255u}) {
        const TextLengthLimit limit{characters};
        const std::string widest = testing::widestText(limit);
        EXPECT_TRUE(limit.admits(widest)) << characters;
        EXPECT_EQ(widest.size(), limit.maxBytes() - characters % 2) << characters;  // marks take two bytes
        EXPECT_FALSE(limit.admits(widest + "\x01")) << characters;
    }
}

// The name from older builds is cut to nameLimit CJK characters and the 150-emoji shortcut is cut
// to 100, each keeping whole characters.
TEST(TextLengthLimit, AnAddedRuleKeepsItsNameAndShortcutWithinTheirLimits) {
    const std::string longName = testing::olderBuildsLongestName();
    const auto rule = AutomationRule::make(UUID::random(), longName, true, AutomationTriggerKind::highCPUUsage, 90, 10,
                                           60, AutomationActionKind::runShortcut(repeatedText(emoji, 150)));
    const AutomationRule fitted = rule.fittedToLimits();
    EXPECT_EQ(fitted.name, repeatedText(cjk, AutomationRule::nameLimit.characters));
    EXPECT_EQ(fitted.action, AutomationActionKind::runShortcut(repeatedText(emoji, 100)));
    // Starting from the original rule and copying in only the two cut fields makes the comparison
    // cover every other field.
    AutomationRule expected = rule;
    expected.name = fitted.name;
    expected.action = fitted.action;
    EXPECT_EQ(fitted, expected);  // nothing else changes

    // A rule whose name fits and whose action carries no text comes back equal.
    const auto notify = AutomationRule::make(UUID::random(), "Hot", true, AutomationTriggerKind::highCPUUsage, 90, 10,
                                             60, AutomationActionKind::notifyOnly());
    EXPECT_EQ(notify.fittedToLimits(), notify);
}

}  // namespace
}  // namespace vexo
