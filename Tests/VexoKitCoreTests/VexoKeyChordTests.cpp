#include <gtest/gtest.h>

#include <string>

#include "VexoKit/System/VexoKeyChord.hpp"

namespace vexo {
namespace {

struct ChordCase {
    std::string text;
    std::string expected;
};

class VexoKeyChordTexts : public ::testing::TestWithParam<ChordCase> {};

TEST_P(VexoKeyChordTexts, ReadAsAPCKeyboardReadsThem) {
    EXPECT_EQ(VexoKeyChord::linuxText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, VexoKeyChordTexts,
    ::testing::Values(
        // Option-Command in either order, with or without blanks between the signs.
        ChordCase{"⌥⌘H", "Ctrl+Alt+H"}, ChordCase{"⌘⌥H", "Ctrl+Alt+H"}, ChordCase{"⌥ ⌘ H", "Ctrl+Alt+H"},
        ChordCase{"⇧⌘P", "Ctrl+Shift+P"}, ChordCase{"⌃⇧⌥⌘E", "Super+Ctrl+Alt+Shift+E"},
        // Inside texts, in both languages, the rest untouched.
        ChordCase{"Hide Floating HUD (⌥⌘H)", "Hide Floating HUD (Ctrl+Alt+H)"},
        ChordCase{"Tıklama Geçirgenliği AÇIK (kapatmak için ⌥⌘L)", "Tıklama Geçirgenliği AÇIK (kapatmak için Ctrl+Alt+L)"},
        ChordCase{"VexoHalt: Pencere Hedefle (⌥⌘X)", "VexoHalt: Pencere Hedefle (Ctrl+Alt+X)"},
        ChordCase{"⌥⌘H or ⌥⌘L", "Ctrl+Alt+H or Ctrl+Alt+L"},
        // A key that is not a letter stays as written.
        ChordCase{"⌘,", "Ctrl+,"}, ChordCase{"⌘↩", "Ctrl+↩"},
        // Signs without a key, and texts without signs, stay as they are.
        ChordCase{"⌘", "⌘"}, ChordCase{"⌥⌘ ", "⌥⌘ "}, ChordCase{"⌘  H", "⌘  H"}, ChordCase{"", ""},
        ChordCase{"Ctrl+Q", "Ctrl+Q"}, ChordCase{"Çentik Adası (Notch)", "Çentik Adası (Notch)"}));

}  // namespace
}  // namespace vexo
