/*
 * Builds the HUD's context menu as a tree of entries and carries out the chosen action. `entries`
 * turns the current settings into localized titles, with the current anchor and layout marked.
 * `perform` later receives the action stored in the picked entry. It routes the action to
 * `KesraStudioViewModel` commands, or sends VexoMemra commands on the suite command bus. Since
 * titles are fixed when the menu is built, the menu must be rebuilt to reflect later setting
 * changes.
 */
#include "VexoKesraApp/HUD/HUDContextMenuPresenter.hpp"

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

namespace {

using Entry = HUDContextMenuPresenter::Entry;
using HUDMenuAction = HUDContextMenuPresenter::Action;

// Aggregate order is kind, title, action, children. An item has no children, and a submenu keeps
// the default `none` action.
Entry item(std::string title, HUDMenuAction action) {
    return Entry{Entry::Kind::item, std::move(title), action, {}};
}

Entry divider() { return Entry{Entry::Kind::divider, {}, {}, {}}; }

Entry submenu(std::string title, std::vector<Entry> children) {
    return Entry{Entry::Kind::submenu, std::move(title), {}, std::move(children)};
}

// For example, `marked(true, "Top Left")` gives "✓ Top Left", and `marked(false, …)` returns the
// title unchanged.
std::string marked(bool current, std::string_view title) { return (current ? "✓ " : "") + std::string(title); }

}  // namespace

std::vector<Entry> HUDContextMenuPresenter::entries(const DesktopHUDInput& input) {
    const VexoLanguage language = input.language;
    // The current language is captured once, so every title in this menu uses the same language.
    const auto text = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    std::vector<Entry> menu;

    std::vector<Entry> presets;
    // Presets get no check mark, unlike anchors and layouts, and appear in the order of
    // `EnumTraits` cases.
    for (const auto& preset : EnumTraits<HUDPreset>::cases) {
        presets.push_back(item(text(titleEN(preset.value), titleTR(preset.value)),
                               HUDMenuAction{HUDMenuAction::Kind::applyPreset, preset.value, {}, {}}));
    }
    menu.push_back(submenu(text("Quick Presets", "Hızlı Profiller"), std::move(presets)));

    std::vector<Entry> anchors;
    for (const auto& anchor : EnumTraits<HUDPositionAnchor>::cases) {
        anchors.push_back(
            item(marked(anchor.value == input.hud.anchor, text(titleEN(anchor.value), titleTR(anchor.value))),
                 HUDMenuAction{HUDMenuAction::Kind::setAnchor, {}, anchor.value, {}}));
    }
    menu.push_back(submenu(text("HUD Position", "HUD Konumu"), std::move(anchors)));

    std::vector<Entry> layouts;
    for (const auto& layout : EnumTraits<HUDLayoutMode>::cases) {
        layouts.push_back(
            item(marked(layout.value == input.hud.layout, text(titleEN(layout.value), titleTR(layout.value))),
                 HUDMenuAction{HUDMenuAction::Kind::setLayout, {}, {}, layout.value}));
    }
    menu.push_back(submenu(text("HUD Layout", "HUD Düzeni"), std::move(layouts)));

    menu.push_back(divider());
    // The title names the opposite of the current lock state, but both states send the same toggle
    // action.
    menu.push_back(item(input.hud.isPositionLocked
                            ? text("Unlock Position (Allow Drag)", "Konum Kilidini Aç (Sürüklenebilir)")
                            : text("Lock HUD Position", "HUD Konumunu Kilitle"),
                        HUDMenuAction{HUDMenuAction::Kind::togglePositionLock, {}, {}, {}}));
    menu.push_back(item(VexoKeyChord::linuxText(text("Click-Through Ghost Mode (⌥⌘L)", "Tıklama Geçirgenliği (⌥⌘L)")),
                        HUDMenuAction{HUDMenuAction::Kind::toggleClickThrough, {}, {}, {}}));
    menu.push_back(divider());
    // The two VexoMemra items and their trailing divider appear only while it is installed.
    // Otherwise the two built-in dividers stay the only separators.
    if (input.isVexoMemraInstalled) {
        menu.push_back(item(text("VexoMemra: Smart RAM Offload", "VexoMemra: Akıllı RAM Aç"),
                            HUDMenuAction{HUDMenuAction::Kind::memraSmartOffload, {}, {}, {}}));
        menu.push_back(item(text("VexoMemra: Open Virtual Disk Lab", "VexoMemra: Sanal Disk Lab'ı Aç"),
                            HUDMenuAction{HUDMenuAction::Kind::memraOpenDiskLab, {}, {}, {}}));
        menu.push_back(divider());
    }
    menu.push_back(item(text("Open VexoKesra Studio", "VexoKesra Stüdyo'yu Aç"),
                        HUDMenuAction{HUDMenuAction::Kind::openStudio, {}, {}, {}}));
    menu.push_back(
        item(text("Hide Floating HUD", "Yüzen HUD'ı Gizle"), HUDMenuAction{HUDMenuAction::Kind::hideHUD, {}, {}, {}}));
    return menu;
}

// Each case returns at once. `none` does nothing, and a value outside the enumerators also falls
// out of the switch with no effect.
void HUDContextMenuPresenter::perform(const HUDMenuAction& action, KesraStudioViewModel& viewModel,
                                      VexoSuiteCommandBus& bus) {
    switch (action.kind) {
        case HUDMenuAction::Kind::none:
            return;
        case HUDMenuAction::Kind::applyPreset:
            viewModel.applyHUDPreset(action.preset);
            return;
        case HUDMenuAction::Kind::setAnchor:
            viewModel.setHUDAnchor(action.anchor);
            return;
        case HUDMenuAction::Kind::setLayout:
            viewModel.setHUDLayout(action.layout);
            return;
        case HUDMenuAction::Kind::togglePositionLock:
            viewModel.toggleHUDPositionLock();
            return;
        case HUDMenuAction::Kind::toggleClickThrough:
            viewModel.toggleHUDClickThrough();
            return;
        case HUDMenuAction::Kind::memraSmartOffload:
            // Both VexoMemra commands go from VexoKesra to VexoMemra. They differ only in the
            // command kind and the final boolean argument.
            bus.send(VexoSuiteCommandKind::memraSmartOffload, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoMemra,
                     std::nullopt, std::nullopt, std::nullopt, true, false);
            return;
        case HUDMenuAction::Kind::memraOpenDiskLab:
            bus.send(VexoSuiteCommandKind::memraOpenDiskLab, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoMemra,
                     std::nullopt, std::nullopt, std::nullopt, true, true);
            return;
        case HUDMenuAction::Kind::openStudio:
            // Nothing happens when no Studio-opening callback is set.
            if (viewModel.onOpenStudioRequested) viewModel.onOpenStudioRequested();
            return;
        case HUDMenuAction::Kind::hideHUD:
            // Hiding goes through the visibility toggle rather than a separate hide command.
            viewModel.toggleHUDVisible();
            return;
    }
}

}  // namespace vexo
