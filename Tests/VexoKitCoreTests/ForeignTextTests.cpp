#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKit/Text/ForeignText.hpp"

namespace vexo {
namespace {

TEST(ForeignText, NamesFromOutsideBecomeShowableText) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"plain ASCII", "kworker/0:1", "kworker/0:1"},
        {"other scripts", "Ünïcødé 名前 שם 😀", "Ünïcødé 名前 שם 😀"},
        {"combining mark and joiners stay", "e\xCC\x81 a\u200Db\u200Cc", "e\xCC\x81 a\u200Db\u200Cc"},
        {"empty", "", ""},
        // Bidirectional controls are removed, so the name reads in its own order.
        {"right-to-left override", "\u202Eexe.elif", "exe.elif"},
        {"override closed by a pop", "\u202Eexe.live\u202C-cleaner", "exe.live-cleaner"},
        {"embeddings U+202A, U+202B", "\u202Aa\u202Bb\u202Cc", "abc"},
        {"left-to-right override U+202D", "\u202Dx", "x"},
        {"isolates U+2066...U+2069", "\u2066a\u2067b\u2068c\u2069", "abc"},
        {"marks U+200E, U+200F, U+061C", "\u200Ea\u200Fb\u061Cc", "abc"},
        {"neighbours of the controls stay", "\u2065\u202F\u200D\u061B\u2010", "\u2065\u202F\u200D\u061B\u2010"},
        // Controls become U+FFFD: nothing breaks a line or starts an escape sequence.
        {"tab, new line, carriage return", "tab\there\nnew\rline", "tab" + r + "here" + r + "new" + r + "line"},
        {"escape sequence and bell", "evil\x1b]0;owned\x07", "evil" + r + "]0;owned" + r},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a" + r + "b" + r},
        {"C1 controls U+0080, U+009B, U+009F", "\xC2\x80\xC2\x9B\xC2\x9F", r + r + r},
        {"U+00A0 is no control", "a\xC2\xA0z", "a\xC2\xA0z"},
        // Every character that ends a line does so in a label too: none is left to do it.
        {"line and paragraph separators U+2028, U+2029", "one\u2028two\u2029three", "one" + r + "two" + r + "three"},
        {"next line U+0085, vertical tab, form feed", "a\xC2\x85" "b\x0B" "c\x0C" "d", "a" + r + "b" + r + "c" + r + "d"},
        {"U+2027 below the separators stays", "a\u2027b", "a\u2027b"},
        // Ill-formed UTF-8 is replaced once per maximal ill-formed subpart.
        {"stray bytes", "bad\xff\xfe", "bad" + r + r},
        {"truncated sequence", "\xE2\x82z", r + "z"},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"overlong forms of a control and an override", "\xC0\x9B\xE0\x80\xAE", r + r + r + r + r},
        {"ill-formed bytes and a control together", "x\xff\x1b", "x" + r + r},
    };
    for (const auto& c : cases) EXPECT_EQ(ForeignText::printable(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace vexo
