/*
 * Checks grapheme counting, first-cluster length and boundary offsets on ASCII, CR LF pairs,
 * combining marks, emoji modifiers, regional-indicator flags and an Indic vowel sign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {
namespace {

TEST(Graphemes, CountsUserPerceivedCharacters) {
    // firstLength is in bytes: thumbs-up plus skin tone is two 4-byte sequences, so 8; "\r\n" is
    // one 2-byte cluster, while "\n\r" stays two.
    const struct {
        std::string text;
        std::size_t count;
        std::size_t firstLength;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 1},
        {"a\r\nb", 3, 1},
        {"\r\nx", 2, 2},
        {"\r\r\n", 2, 1},
        {"\n\r", 2, 1},
        {"e\xCC\x81x", 2, 3},                                                        // e + combining acute
        {"\xC3\xA9", 1, 2},                                                          // precomposed é
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", 2, 8},                                 // thumbs up + skin tone
        {"\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2, 8},  // two flags
        {"\xE0\xA4\xB9\xE0\xA4\xBF", 1, 6},  // Devanagari hi: consonant + vowel sign
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Graphemes::count(c.text), c.count) << c.text;
        EXPECT_EQ(Graphemes::firstLength(c.text), c.firstLength) << c.text;
    }
    // The 99 seed shows boundaries replaces the vector rather than appending; offsets are bytes: a
    // at 0, CR LF at 1, é at 3, end at 5.
    std::vector<std::size_t> boundaries{99};
    Graphemes::boundaries("a\r\n\xC3\xA9", boundaries);
    EXPECT_EQ(boundaries, (std::vector<std::size_t>{0, 1, 3, 5}));
    // Empty text still yields the single offset 0.
    Graphemes::boundaries("", boundaries);
    EXPECT_EQ(boundaries, (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace vexo
