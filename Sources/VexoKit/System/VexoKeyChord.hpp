#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// How a key chord reads on this build's keyboards. The suite's texts write chords with the Mac's
/// key signs ("⌥⌘H", "⌥ ⌘ H"); a PC keyboard has no ⌘ or ⌥, and this build maps Command to Ctrl,
/// Option to Alt, Control to Super and Shift to Shift, as its hot keys and menus do.
struct VexoKeyChord {
    /// The modifier names, in the order a chord lists them (the order of Qt's menus).
    static constexpr std::string_view super = "Super";
    static constexpr std::string_view ctrl = "Ctrl";
    static constexpr std::string_view alt = "Alt";
    static constexpr std::string_view shift = "Shift";

    /// `text` with every Mac chord in it written as this build reads it, the rest unchanged:
    /// "Hide Floating HUD (⌥⌘H)" → "Hide Floating HUD (Ctrl+Alt+H)", "⌥ ⌘ H" → "Ctrl+Alt+H",
    /// "⇧⌘P" → "Ctrl+Shift+P". A chord is a run of the signs ⌃ ⌥ ⇧ ⌘ (single blanks between them
    /// allowed) followed at once by its key; signs that no key follows stay as they are.
    static std::string linuxText(std::string_view text);
};

}  // namespace vexo
