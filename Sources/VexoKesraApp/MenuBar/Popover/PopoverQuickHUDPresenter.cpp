/*
 * Turns the HUD settings and the language into a plain display model for the quick HUD card. The
 * model holds a localized title, the palette's accent colour, three toggles whose symbol and
 * active flag follow the matching setting, and one anchor button per anchor value. It reads only
 * its two arguments and keeps no state.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverQuickHUDPresenter.hpp"

#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

std::string PopoverQuickHUDPresenter::shortAnchorLabel(HUDPositionAnchor anchor, VexoLanguage language) {
    switch (anchor) {
        case HUDPositionAnchor::topRight: return vexoText("↗ Top-Right", "↗ Sağ Üst", language);
        case HUDPositionAnchor::topLeft: return vexoText("↖ Top-Left", "↖ Sol Üst", language);
        case HUDPositionAnchor::topCenter: return vexoText("↑ Top-Mid", "↑ Üst Orta", language);
        case HUDPositionAnchor::bottomRight: return vexoText("↘ Bot-Right", "↘ Sağ Alt", language);
        case HUDPositionAnchor::bottomLeft: return vexoText("↙ Bot-Left", "↙ Sol Alt", language);
        case HUDPositionAnchor::free: return vexoText("✥ Free Drag", "✥ Serbest", language);
    }
    // Reached only for a value outside the listed cases, and then the label is empty.
    return {};
}

PopoverQuickHUDPresenter::Model PopoverQuickHUDPresenter::present(const HUDSettings& hud, VexoLanguage language) {
    Model model;
    model.title = vexoText("Desktop HUD Quick Snap", "Masaüstü HUD Hızlı Konum", language);
    model.accent = VexoProductPaletteColors::accentColor(hud.palette);
    // The order here (lock, click-through, auto-fade) is the order in which the card indexes its
    // toggle buttons.
    model.toggles = {
        ToggleButton{Toggle::positionLock, hud.isPositionLocked ? "lock.fill" : "lock.open", hud.isPositionLocked,
                     vexoText("Lock HUD Position", "HUD Konumunu Kilitle", language)},
        ToggleButton{Toggle::clickThrough, hud.isClickThrough ? "cursorarrow.slash" : "cursorarrow",
                     hud.isClickThrough,
                     VexoKeyChord::linuxText(
                         vexoText("Click-Through Ghost Mode (⌥⌘L)", "Tıklama Geçirgenliği (⌥⌘L)", language))},
        ToggleButton{Toggle::autoFade, hud.autoFadeOnHover ? "eye.slash.fill" : "eye", hud.autoFadeOnHover,
                     vexoText("Auto-Fade HUD on Hover", "Üzerine Gelince HUD'ı Saydamlaştır", language)},
    };
    const auto anchors = allCases<HUDPositionAnchor>();
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        // An anchor is selected only when the HUD is enabled and it is the stored anchor, so a
        // disabled HUD shows no selection.
        model.anchors[i] = AnchorButton{anchors[i], shortAnchorLabel(anchors[i], language),
                                        hud.isEnabled && hud.anchor == anchors[i]};
    }
    return model;
}

}  // namespace vexo
