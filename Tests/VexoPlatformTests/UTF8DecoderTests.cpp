/*
 * Checks that decodeReplacing keeps well-formed UTF-8 as it is and puts one replacement character
 * in place of each maximal ill-formed subpart.
 */
#include <gtest/gtest.h>

#include "Platform/UTF8Decoder.hpp"

namespace vexo::platform {
namespace {

TEST(UTF8Decoder, ReplacesEachMaximalIllFormedSubpart) {
    // The UTF-8 encoding of U+FFFD, the replacement character.
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    // A valid but truncated prefix such as E2 82 counts as one subpart. Bytes that cannot start or
    // continue a sequence at their position, as in the overlong, surrogate and out-of-range cases,
    // are replaced one by one.
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},  // ü € 😀
        {"a\x80z", "a" + r + "z"},                                                         // lone continuation
        {"a\xE2\x82", "a" + r},                                                            // truncated at the end
        {"\xE2\x82z", r + "z"},                                                            // truncated in the middle
        {"\xC0\xAF", r + r},                                                               // overlong
        {"\xED\xA0\x80", r + r + r},                                                       // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                                               // above U+10FFFF
        {"\xFF", r},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UTF8Decoder::decodeReplacing(c.bytes), c.text);
}

}  // namespace
}  // namespace vexo::platform
