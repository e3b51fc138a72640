#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoAIConfig.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"
#include "VexoKit/Cloud/VexoAIModelFilterCategory.hpp"
#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"
#include "VexoKit/Cloud/VexoCreditsHealthStatus.hpp"
#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The colours the AI settings card's texts and chips take: glass tokens, or the host's accent.
enum class VexoAITint { success, warning, danger, accentCyan, accent, textSecondary, textMuted };

/// What the AI settings card shows and does, apart from drawing: model selection, quick picks,
/// the browser's chips, provider choice and the advanced section's texts. Plain functions of the
/// model rows, the configuration, the catalogue and the language.
struct VexoAIUnifiedSettingsPresenter {
    // --- The credits account.

    /// Available credits (micro-dollars over the credit unit, a unit below 1 counting as 1),
    /// formatted for `language`, a space and "cr" / "kr".
    static std::string balanceText(const VexoCreditAccountProfile& profile, VexoLanguage language);
    /// "≈ $" and the available dollars with two decimals; 0 when negative or not finite.
    static std::string dollarText(const VexoCreditAccountProfile& profile);
    /// The health dot: muted, success, warning or danger.
    static VexoAITint healthTint(VexoCreditsHealthStatus health);

    // --- Model selection.

    /// The configured model (trimmed, lowercased) equals the row's API model id, id or Ollama tag.
    static bool isRowSelected(const VexoUnifiedModelRowItem& row, const VexoAIConfig& config);
    /// The configuration that picking `row` gives. A catalogue provider's base URL is used only
    /// when the chat path keeps that address's origin and the address may take what the requests
    /// carry: the user's key only over https or to a loopback host, while a local server that
    /// takes no key may also be plain http elsewhere on the LAN; otherwise the built-in fallback
    /// applies.
    static VexoAIConfig applyModelSelection(const VexoUnifiedModelRowItem& row, const VexoAIConfig& config,
                                            const VexoAIModelCatalogDocument& document);
    /// The credits gateway's chat endpoint under the gateway setting in effect now.
    static std::string gatewayChatEndpoint();
    /// The selected row's name, else the configured model as stored, else "Morvane Auto".
    static std::string activeModelLabel(const std::vector<VexoUnifiedModelRowItem>& rows, const VexoAIConfig& config);

    // --- Quick picks.

    struct QuickPick {
        std::string title;
        std::string badge;
        VexoAITint badgeTint = VexoAITint::success;
        std::string description;
        VexoUnifiedModelRowItem row;
        bool isSelected = false;
        bool operator==(const QuickPick&) const = default;
    };
    /// Auto, Fast & Economical, Most Capable and Free (Local), each for the first of its
    /// candidates the list holds; a pick without a row is left out.
    static std::vector<QuickPick> quickPicks(const std::vector<VexoUnifiedModelRowItem>& rows,
                                             const VexoAIConfig& config, VexoLanguage language);
    /// The first row whose lowercased id or API model id is a candidate, candidates in order.
    static std::optional<VexoUnifiedModelRowItem> firstRow(const std::vector<VexoUnifiedModelRowItem>& rows,
                                                           const std::vector<std::string>& candidates);

    // --- The model browser.

    struct Chip {
        std::string text;
        VexoAITint tint = VexoAITint::textSecondary;
        bool operator==(const Chip&) const = default;
    };
    /// The price class: "Free · Local", "Smart · Economical", "Free", "Very Economical",
    /// "Economical", "Standard", "Premium" or "Credits / API".
    static std::string priceLabel(const VexoUnifiedModelRowItem& row, VexoLanguage language);
    /// The row's chips in order: price, then memory or size, then capability.
    static std::vector<Chip> rowChips(const VexoUnifiedModelRowItem& row, VexoLanguage language);
    /// The rows the category and the query keep, in list order.
    static std::vector<VexoUnifiedModelRowItem> filteredRows(const std::vector<VexoUnifiedModelRowItem>& rows,
                                                             VexoAIModelFilterCategory category,
                                                             const std::string& query);
    static std::string browserTitle(std::size_t rowCount, VexoLanguage language);
    static std::string searchPlaceholder(VexoLanguage language);

    // --- Provider choice.

    struct ProviderChoice {
        VexoAIConfig config;
        VexoAIModelFilterCategory category = VexoAIModelFilterCategory::all;
    };
    /// The provider's default endpoint and model, and the browser's matching filter (installed
    /// models for Ollama once any local model was found).
    static ProviderChoice selectProvider(VexoAIProvider provider, std::size_t discoveredLocalCount);

    // --- Advanced settings.

    /// "<catalogue version> · <n> models · <m> local installed".
    static std::string catalogStatusLine(const std::string& catalogVersion, std::size_t rowCount,
                                         std::size_t localCount, VexoLanguage language);
    static std::string endpointPlaceholder(VexoAIProvider provider);
    static std::string modelPlaceholder(VexoAIProvider provider);
};

}  // namespace vexo
