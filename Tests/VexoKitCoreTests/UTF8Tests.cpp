/*
 * Checks the UTF-8 helpers on byte strings. The replacing decoder turns each maximal ill-formed
 * subpart into one copy of the three bytes held in r. The cut variant drops only an unfinished
 * last character. Latin-1 bytes map one to one onto code points, and the validator refuses
 * malformed input.
 */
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
    // In "\xED\xA0\x80", ED may start a three-byte character but A0 cannot follow it. So ED alone
    // is one subpart, and A0 and 80 are each lone continuations, which gives three copies of r.
    // "a\xE2\x82" is one unfinished subpart, so it gives one copy.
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

TEST(UTF8Decoder, BytesABoundCutEndOnACharacterBoundary) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // Only a tail that a further byte could still complete is cut. The final "\xE2\x82" of the
    // last case vanishes, while "\xED\xA0" cannot go on and becomes two copies of r.
    const std::vector<Case> cases{
        {"whole text", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"two of four bytes left", "ab\xF0\x9F", "ab"},
        {"three of four bytes left", "\xF0\x9F\x98\x80\xF0\x9F\x98", "\xF0\x9F\x98\x80"},
        {"one of two bytes left", "\xC3", ""},
        // Only a start of a character that would have gone on is dropped; ill-formed bytes are not.
        {"a lone continuation at the end", "a\x80", "a" + r},
        {"a surrogate's start at the end", "a\xED\xA0", "a" + r + r},
        {"ill-formed inside, cut at the end", "\xFFx\xE2\x82", r + "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(UTF8Decoder::decodeCutReplacing(c.bytes), c.text) << c.what;
}

TEST(UTF8Decoder, Latin1BytesAreTheirOwnCodePoints) {
    EXPECT_EQ(UTF8Decoder::decodeLatin1("Caf\xE9 Cr\xE8me"), "Café Crème");
    // The length is passed because the input holds a zero byte. Bytes from 0x80 up become two
    // bytes each: 0x80 turns into C2 80 and 0xFF into C3 BF, so five bytes in give eight out.
    EXPECT_EQ(UTF8Decoder::decodeLatin1(std::string("\x00\x7F\x80\xA0\xFF", 5)),
              std::string("\x00\x7F\xC2\x80\xC2\xA0\xC3\xBF", 8));
    EXPECT_EQ(UTF8Decoder::decodeLatin1(""), "");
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
