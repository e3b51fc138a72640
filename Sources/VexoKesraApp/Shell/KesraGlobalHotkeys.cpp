/*
 * Lists the three global hot keys in registration order, each with its descriptor, its chord as
 * shown and its localized description.
 */
#include "VexoKesraApp/Shell/KesraGlobalHotkeys.hpp"

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"

namespace vexo {

std::vector<KesraGlobalHotkeys::Entry> KesraGlobalHotkeys::entries(VexoLanguage language) {
    // All three share one modifier mask; each Mac symbol text goes through VexoKeyChord::linuxText
    // to give the chord shown, such as "Ctrl+Alt+H".
    constexpr std::uint32_t modifiers = VexoHotkeyDescriptor::cmdOptionFlag;
    return {
        {Command::toggleHUD, {hudKeyCode, modifiers}, VexoKeyChord::linuxText("⌥ ⌘ H"),
         vexoText("Show / Hide Floating Desktop HUD", "Yüzen Masaüstü HUD'ını Göster / Gizle", language)},
        {Command::toggleClickThrough, {clickThroughKeyCode, modifiers}, VexoKeyChord::linuxText("⌥ ⌘ L"),
         vexoText("Toggle HUD Click-Through Ghost Mode", "HUD Tıklama Geçirgenliği Modunu Aç/Kapa", language)},
        {Command::openStudio, {studioKeyCode, modifiers}, VexoKeyChord::linuxText("⌥ ⌘ P"),
         vexoText("Bring VexoKesra Studio to Front", "VexoKesra Stüdyo Penceresini Aç", language)},
    };
}

}  // namespace vexo
