#include "VexoKesraApp/HUD/HUDContextMenuPresenter.hpp"

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

namespace {

using Entry = HUDContextMenuPresenter::Entry;
using Action = HUDContextMenuPresenter::Action;

Entry item(std::string title, Action action) { return Entry{Entry::Kind::item, std::move(title), action, {}}; }

Entry divider() { return Entry{Entry::Kind::divider, {}, {}, {}}; }

Entry submenu(std::string title, std::vector<Entry> children) {
    return Entry{Entry::Kind::submenu, std::move(title), {}, std::move(children)};
}

std::string marked(bool current, std::string_view title) { return (current ? "✓ " : "") + std::string(title); }

}  // namespace

std::vector<Entry> HUDContextMenuPresenter::entries(const DesktopHUDInput& input) {
    const VexoLanguage language = input.language;
    const auto text = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    std::vector<Entry> menu;

    std::vector<Entry> presets;
    for (const auto& preset : EnumTraits<HUDPreset>::cases) {
        presets.push_back(item(text(titleEN(preset.value), titleTR(preset.value)),
                               Action{Action::Kind::applyPreset, preset.value, {}, {}}));
    }
    menu.push_back(submenu(text("Quick Presets", "Hızlı Profiller"), std::move(presets)));

    std::vector<Entry> anchors;
    for (const auto& anchor : EnumTraits<HUDPositionAnchor>::cases) {
        anchors.push_back(item(marked(anchor.value == input.hud.anchor, text(titleEN(anchor.value), titleTR(anchor.value))),
                               Action{Action::Kind::setAnchor, {}, anchor.value, {}}));
    }
    menu.push_back(submenu(text("HUD Position", "HUD Konumu"), std::move(anchors)));

    std::vector<Entry> layouts;
    for (const auto& layout : EnumTraits<HUDLayoutMode>::cases) {
        layouts.push_back(item(marked(layout.value == input.hud.layout, text(titleEN(layout.value), titleTR(layout.value))),
                               Action{Action::Kind::setLayout, {}, {}, layout.value}));
    }
    menu.push_back(submenu(text("HUD Layout", "HUD Düzeni"), std::move(layouts)));

    menu.push_back(divider());
    menu.push_back(item(input.hud.isPositionLocked
                            ? text("Unlock Position (Allow Drag)", "Konum Kilidini Aç (Sürüklenebilir)")
                            : text("Lock HUD Position", "HUD Konumunu Kilitle"),
                        Action{Action::Kind::togglePositionLock, {}, {}, {}}));
    menu.push_back(item(VexoKeyChord::linuxText(text("Click-Through Ghost Mode (⌥⌘L)", "Tıklama Geçirgenliği (⌥⌘L)")),
                        Action{Action::Kind::toggleClickThrough, {}, {}, {}}));
    menu.push_back(divider());
    if (input.isVexoMemraInstalled) {
        menu.push_back(item(text("VexoMemra: Smart RAM Offload", "VexoMemra: Akıllı RAM Aç"),
                            Action{Action::Kind::memraSmartOffload, {}, {}, {}}));
        menu.push_back(item(text("VexoMemra: Open Virtual Disk Lab", "VexoMemra: Sanal Disk Lab'ı Aç"),
                            Action{Action::Kind::memraOpenDiskLab, {}, {}, {}}));
        menu.push_back(divider());
    }
    menu.push_back(item(text("Open VexoKesra Studio", "VexoKesra Stüdyo'yu Aç"), Action{Action::Kind::openStudio, {}, {}, {}}));
    menu.push_back(item(text("Hide Floating HUD", "Yüzen HUD'ı Gizle"), Action{Action::Kind::hideHUD, {}, {}, {}}));
    return menu;
}

void HUDContextMenuPresenter::perform(const Action& action, KesraStudioViewModel& viewModel, VexoSuiteCommandBus& bus) {
    switch (action.kind) {
        case Action::Kind::none: return;
        case Action::Kind::applyPreset: viewModel.applyHUDPreset(action.preset); return;
        case Action::Kind::setAnchor: viewModel.setHUDAnchor(action.anchor); return;
        case Action::Kind::setLayout: viewModel.setHUDLayout(action.layout); return;
        case Action::Kind::togglePositionLock: viewModel.toggleHUDPositionLock(); return;
        case Action::Kind::toggleClickThrough: viewModel.toggleHUDClickThrough(); return;
        case Action::Kind::memraSmartOffload:
            bus.send(VexoSuiteCommandKind::memraSmartOffload, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoMemra,
                     std::nullopt, std::nullopt, std::nullopt, true, false);
            return;
        case Action::Kind::memraOpenDiskLab:
            bus.send(VexoSuiteCommandKind::memraOpenDiskLab, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoMemra,
                     std::nullopt, std::nullopt, std::nullopt, true, true);
            return;
        case Action::Kind::openStudio:
            if (viewModel.onOpenStudioRequested) viewModel.onOpenStudioRequested();
            return;
        case Action::Kind::hideHUD: viewModel.toggleHUDVisible(); return;
    }
}

}  // namespace vexo
