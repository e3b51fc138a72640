/*
 * Checks X11Text::decode against a table of selection bytes, one case per X property type, each
 * with a flag that says whether the data was cut short. Every output must equal the expected text
 * and be valid UTF-8, with r, the replacement character, standing for bytes that can't be shown.
 * When cut is set, an incomplete character, UTF-8 segment or escape at the end is dropped. When it
 * is not set, the same trailing bytes become a replacement character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/X11Text.hpp"

namespace vexo {
namespace {

TEST(X11Text, EachTypeIsDecodedAsItSays) {
    const std::string r = "\xEF\xBF\xBD";
    using Type = X11Text::Type;
    struct Case {
        const char* what;
        std::string bytes;
        Type type;
        bool cut;
        std::string text;
    };
    const std::vector<Case> cases{
        // STRING: ISO 8859-1, unless the bytes are the locale's UTF-8, as toolkits write them.
        {"STRING in ISO 8859-1", "Caf\xE9 Cr\xE8me", Type::string, false, "Café Crème"},
        {"STRING with every high byte", "\xA0\xBF\xC0\xFF", Type::string, false, "\u00A0¿Àÿ"},
        {"STRING in UTF-8", "Caf\xC3\xA9", Type::string, false, "Café"},
        {"STRING in ASCII", "xterm", Type::string, false, "xterm"},
        {"STRING in UTF-8, cut inside a character", "\xC3\xA9t\xC3", Type::string, true, "ét"},
        {"STRING in ISO 8859-1, cut", "Caf\xE9", Type::string, true, "Café"},
        // UTF8_STRING.
        {"UTF8_STRING", "\xF0\x9F\x98\x80 ok", Type::utf8String, false, "\xF0\x9F\x98\x80 ok"},
        {"UTF8_STRING with ill-formed bytes", "Caf\xE9!", Type::utf8String, false, "Caf" + r + "!"},
        {"UTF8_STRING cut inside a character", "ab\xF0\x9F\x98", Type::utf8String, true, "ab"},
        {"UTF8_STRING not cut, ending early", "ab\xF0\x9F\x98", Type::utf8String, false, "ab" + r},
        // COMPOUND_TEXT: ISO 8859-1 in both halves at first.
        {"COMPOUND_TEXT in ISO 8859-1", "Caf\xE9", Type::compoundText, false, "Café"},
        {"COMPOUND_TEXT designating ASCII and ISO 8859-1 again", "\x1B(Ba\x1B-A\xE9", Type::compoundText, false,
         "aé"},
        {"COMPOUND_TEXT with a UTF-8 segment", "x\x1B%G\xE2\x82\xAC\x1B%@\xE9", Type::compoundText, false, "x€é"},
        {"COMPOUND_TEXT with a UTF-8 segment, cut", "x\x1B%G\xE2\x82", Type::compoundText, true, "x"},
        {"COMPOUND_TEXT with ISO 8859-2", "\x1B-B\xB1z", Type::compoundText, false, r + "z"},
        {"COMPOUND_TEXT with a two-byte set", "\x1B$)A\xB0\xA1\xB0\xA2!", Type::compoundText, false, r + r + "!"},
        {"COMPOUND_TEXT with direction", "\x9B" "2]abc\x9B]", Type::compoundText, false, "abc"},
        {"COMPOUND_TEXT with an extended segment", std::string("a\x1B%/1\x80\x83xyzb", 11), Type::compoundText,
         false, "a" + r + "b"},
        {"COMPOUND_TEXT ending in an escape", "a\x1B", Type::compoundText, false, "a" + r},
        {"COMPOUND_TEXT cut in an escape", "a\x1B", Type::compoundText, true, "a"},
        {"COMPOUND_TEXT with a C1 control", "a\x85z", Type::compoundText, false, "a" + r + "z"},
        // Any other type.
        {"another type", "ok\xFF", Type::other, false, "ok" + r},
    };
    for (const auto& c : cases) {
        // The validity check covers every case, including text converted from other character sets
        // or built from replacement characters.
        const std::string text = X11Text::decode(c.bytes, c.type, c.cut);
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_TRUE(UTF8::isValid(text)) << c.what;
    }
}

}  // namespace
}  // namespace vexo
