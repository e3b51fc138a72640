#include <gtest/gtest.h>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {
namespace {

TEST(UTF8Decoder, ReplacesEachMaximalIllFormedSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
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

TEST(UTF8, RejectsMalformedText) {
    EXPECT_TRUE(UTF8::isValid("plain ascii"));
    EXPECT_TRUE(UTF8::isValid("Kesra \xC3\xA7\xC4\xB1kt\xC4\xB1 \xF0\x9F\x93\xB6"));
    for (const char* bad : {"\xFF", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
        EXPECT_FALSE(UTF8::isValid(bad)) << bad;
    }
}

}  // namespace
}  // namespace vexo
