/*
 * Builds the quick menu as plain rows from one `Input`, top to bottom: HUD toggles and three enum
 * submenus, then sampling and Studio, then sections for VexoMemra and VexoHalt that appear only
 * when those apps are installed, then Quit. Titles are picked by language through `vexoText`.
 * Submenus list every case of an enum and tag each child with that case's raw value, which the
 * menu's owner maps back to the enum when the item is chosen. The same input always gives equal
 * rows.
 */
#include "VexoKesraApp/MenuBar/MenuBarQuickMenuPresenter.hpp"

#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

namespace {

using Row = MenuBarQuickMenuPresenter::Row;
using QuickMenuAction = MenuBarQuickMenuPresenter::Action;

// With no `checked` value the row gets no check mark at all, which is different from an unchecked
// one.
Row item(std::string title, QuickMenuAction action, std::optional<bool> checked = std::nullopt) {
    Row row;
    row.title = std::move(title);
    row.action = action;
    row.isChecked = checked;
    return row;
}

Row separator() {
    Row row;
    row.kind = Row::Kind::separator;
    return row;
}

// Adds one child per case of `E`, in the order of `EnumTraits<E>::cases`. Every child shares
// `action` and carries `c.raw` as its represented value. Without `checkedValue` no child gets a
// check mark; otherwise exactly the matching case is checked.
template <class E>
Row submenu(std::string title, QuickMenuAction action, VexoLanguage language, std::optional<E> checkedValue) {
    Row row;
    row.kind = Row::Kind::submenu;
    row.title = std::move(title);
    for (const auto& c : EnumTraits<E>::cases) {
        Row child = item(vexoText(titleEN(c.value), titleTR(c.value), language), action,
                         checkedValue ? std::optional<bool>(*checkedValue == c.value) : std::nullopt);
        child.representedValue = std::string(c.raw);
        row.children.push_back(std::move(child));
    }
    return row;
}

}  // namespace

std::vector<Row> MenuBarQuickMenuPresenter::rows(const Input& input) {
    const VexoLanguage language = input.language;
    // Picks the English or Turkish form for the input's language.
    const auto text = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    std::vector<Row> rows;
    // Titles that name a chord read it as this keyboard does.
    const auto chordText = [&text](std::string_view en, std::string_view tr) {
        return VexoKeyChord::linuxText(text(en, tr));
    };
    rows.push_back(item(input.hud.isEnabled ? chordText("Hide Floating HUD (⌥⌘H)", "Yüzen HUD'ı Gizle (⌥⌘H)")
                                            : chordText("Show Floating HUD (⌥⌘H)", "Yüzen HUD'ı Göster (⌥⌘H)"),
                        QuickMenuAction::toggleHUD));
    // Presets are one-shot actions rather than a state, so no preset is checked.
    rows.push_back(submenu<HUDPreset>(text("Quick HUD Presets", "Hızlı HUD Profilleri"), QuickMenuAction::applyPreset,
                                      language, std::nullopt));
    rows.push_back(submenu<HUDPositionAnchor>(text("HUD Position", "HUD Konumu"), QuickMenuAction::selectAnchor,
                                              language, input.hud.anchor));
    rows.push_back(submenu<HUDLayoutMode>(text("HUD Layout", "HUD Düzeni"), QuickMenuAction::selectLayout, language,
                                          input.hud.layout));
    rows.push_back(item(text("Lock HUD Position", "HUD Konumunu Kilitle"), QuickMenuAction::toggleLock,
                        input.hud.isPositionLocked));
    rows.push_back(item(chordText("Click-Through Ghost Mode (⌥⌘L)", "Tıklama Geçirgenliği Modu (⌥⌘L)"),
                        QuickMenuAction::toggleClickThrough, input.hud.isClickThrough));
    rows.push_back(item(text("Auto-Fade HUD on Hover", "Üzerine Gelince HUD'ı Saydamlaştır"),
                        QuickMenuAction::toggleHoverFade, input.hud.autoFadeOnHover));
    rows.push_back(separator());
    rows.push_back(item(input.isPaused ? text("Resume Live Sampling", "Canlı İzlemeye Devam Et")
                                       : text("Pause Live Sampling", "Canlı İzlemeyi Duraklat"),
                        QuickMenuAction::togglePause));
    rows.push_back(
        item(chordText("Open VexoKesra Studio (⌥⌘P)", "VexoKesra Stüdyo'yu Aç (⌥⌘P)"), QuickMenuAction::openStudio));
    // A single separator opens the sibling section, whether one or both siblings are installed;
    // with neither there is no separator.
    if (input.isVexoMemraInstalled || input.isVexoHaltInstalled) rows.push_back(separator());
    if (input.isVexoMemraInstalled) {
        rows.push_back(
            item(text("VexoMemra: Smart RAM Offload", "VexoMemra: Akıllı RAM Aç"), QuickMenuAction::memraOffload));
        // A count of 0 hides the Thaw row. A count of 3 gives "VexoMemra: Thaw Frozen Apps (3)".
        if (input.frozenAppCount >= 1) {
            const std::string count = std::to_string(input.frozenAppCount);
            rows.push_back(item(
                text("VexoMemra: Thaw Frozen Apps (" + count + ")", "VexoMemra: Donukları Uyandır (" + count + ")"),
                QuickMenuAction::memraThaw));
        }
        rows.push_back(
            item(text("VexoMemra: Virtual Disk Lab", "VexoMemra: Sanal Disk Lab"), QuickMenuAction::memraDiskLab));
    }
    if (input.isVexoHaltInstalled) {
        // A fresh status with a count of 2 gives "VexoHalt: Kill 2 Frozen App(s)". A missing
        // status or a count of 0 falls back to the generic title, and both rows trigger the same
        // action.
        if (input.haltProblematicCount && *input.haltProblematicCount >= 1) {
            const std::string count = std::to_string(*input.haltProblematicCount);
            rows.push_back(item(
                text("VexoHalt: Kill " + count + " Frozen App(s)", "VexoHalt: " + count + " Donmuş Uygulamayı Öldür"),
                QuickMenuAction::haltFrozen));
        } else {
            rows.push_back(item(text("VexoHalt: Kill All Frozen Apps", "VexoHalt: Donmuş Uygulamaları Öldür"),
                                QuickMenuAction::haltFrozen));
        }
        rows.push_back(item(chordText("VexoHalt: Target Window (⌥⌘X)", "VexoHalt: Pencere Hedefle (⌥⌘X)"),
                            QuickMenuAction::haltCrosshair));
    }
    rows.push_back(separator());
    Row quit = item(text("Quit VexoKesra", "VexoKesra'tan Çık"), QuickMenuAction::quit);
    // Only Quit shows a shortcut; the owner turns this text into a `QKeySequence`.
    quit.keyEquivalent = "Ctrl+Q";
    rows.push_back(std::move(quit));
    return rows;
}

}  // namespace vexo
