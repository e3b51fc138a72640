/*
 * Maps a summary and a language to the pill's model through stateless functions. colourRule picks
 * a rule, colour maps it to a tint, title builds the text, and present gathers these together with
 * the tooltip and the symbol.
 */
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPillPresenter.hpp"

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

VexoVirtualMemoryHeaderPillPresenter::ColourRule VexoVirtualMemoryHeaderPillPresenter::colourRule(
    const VexoVirtualMemorySummary& summary) {
    if (summary.pressureLevel == "critical") return ColourRule::critical;
    // Expansion is checked before "warning", so a warning pressure with the expansion active shows
    // the expansion colour.
    if (summary.isVexoMemraVirtualExpansionActive()) return ColourRule::expansion;
    if (summary.pressureLevel == "warning") return ColourRule::warning;
    return ColourRule::normal;
}

QColor VexoVirtualMemoryHeaderPillPresenter::colour(ColourRule rule) {
    switch (rule) {
        case ColourRule::critical:
            return VexoGlassTokens::danger();
        case ColourRule::expansion:
            return QColor(169, 139, 255);
        case ColourRule::warning:
            return VexoGlassTokens::warning();
        case ColourRule::normal:
            break;
    }
    // The normal rule leaves the switch and takes this literal, the same one the gauge card uses
    // for swap.
    return QColor(56, 232, 255);
}

QString VexoVirtualMemoryHeaderPillPresenter::title(const VexoVirtualMemorySummary& summary, VexoLanguage language) {
    const std::string prefix = vexoText("VM", "Sanal Bellek", language);
    const std::string badge = summary.compactBadgeText();
    // An empty badge gives "VM ON" with no colon; otherwise the prefix, ": " and the badge follow
    // each other. The other language uses its own prefix.
    return QString::fromStdString(badge.empty() ? prefix + " ON" : prefix + ": " + badge);
}

VexoVirtualMemoryHeaderPillPresenter::Model VexoVirtualMemoryHeaderPillPresenter::present(
    const VexoVirtualMemorySummary& summary, VexoLanguage language) {
    Model model;
    model.title = title(summary, language);
    // The tooltip depends only on the language, never on the summary.
    model.tooltip = QString::fromStdString(vexoText("Virtual Memory active — click to open VexoMemra",
                                                    "Sanal Bellek aktif — VexoMemra ile yönetmek için tıklayın",
                                                    language));
    model.colourRule = colourRule(summary);
    model.colour = colour(model.colourRule);
    model.expansionActive = summary.isVexoMemraVirtualExpansionActive();
    model.symbolName = model.expansionActive ? QStringLiteral("externaldrive.badge.timemachine")
                                             : QStringLiteral("memorychip");
    return model;
}

}  // namespace vexo
