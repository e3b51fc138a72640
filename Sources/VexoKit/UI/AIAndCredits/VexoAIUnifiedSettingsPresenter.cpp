/*
 * Computes, as static functions with no state, what the AI settings card shows: credit and dollar
 * texts, health tints, quick picks, browser chips and price classes, provider defaults and status
 * lines. applyModelSelection turns a picked row into a provider, endpoint and model. A catalogue
 * provider's address is used only when trustedChatEndpoint accepts it; otherwise fixed local or
 * built-in endpoints are used. FirstRowIndex maps lowercased ids to the first matching row, so
 * quickPicks can resolve every candidate list after a single pass over the rows. Every text is
 * chosen between the English and Turkish strings by vexoText.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

// Fixed local endpoints, used when a local row's provider gives no usable address.
constexpr std::string_view kOllamaChatEndpoint = "http://127.0.0.1:11434/api/chat";
constexpr std::string_view kLocalServerBaseURL = "http://127.0.0.1:1234/v1";
constexpr std::string_view kLocalChatPath = "/chat/completions";

std::string lower(std::string_view text) { return UnicodeText::lowercased(text); }

std::string trimmedSlashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return std::string(text);
}

// The chat endpoint of a catalogue provider, when its requests may go there: its base URL is
// trusted with what they carry (VexoAIProviderSpec::trustedBaseURL), and the chat path appended
// keeps the base's scheme, host and port (a path such as "@elsewhere.example/" would otherwise
// move the request to another host).
std::optional<std::string> trustedChatEndpoint(const VexoAIProviderSpec& provider, bool carriesKey) {
    // An empty result from the spec means this provider gets no endpoint for requests of this
    // kind.
    const auto base = provider.trustedBaseURL(carriesKey);
    if (!base) return std::nullopt;
    const std::string trimmedBase = trimmedSlashes(*base);
    std::string endpoint = trimmedBase + provider.chatPath;
    const auto baseURL = HTTPURL::parse(trimmedBase);
    const auto endpointURL = HTTPURL::parse(endpoint);
    // If either URL fails to parse, or their origins differ, the caller's fallback endpoint is
    // used.
    if (!baseURL || !endpointURL || !endpointURL->isSameOrigin(*baseURL)) return std::nullopt;
    return endpoint;
}

}  // namespace

std::string VexoAIUnifiedSettingsPresenter::balanceText(const VexoCreditAccountProfile& profile, VexoLanguage language) {
    // A unit of zero or below is clamped to 1 before dividing, so there is never a division by
    // zero. With available micros 2,500,000 and a unit of 1,000,000, the credit count is 2.5.
    const double unit = static_cast<double>(std::max<std::int64_t>(profile.creditUnitMicros, 1));
    const double credits = static_cast<double>(profile.availableMicros) / unit;
    return VexoCreditsUIFormatter::formatCredits(credits, language) + " " + vexoText("cr", "kr", language);
}

std::string VexoAIUnifiedSettingsPresenter::dollarText(const VexoCreditAccountProfile& profile) {
    // Micros over one million give dollars; for example 1,234,567 gives "≈ $1.23".
    double dollars = static_cast<double>(profile.availableMicros) / 1'000'000.0;
    if (!std::isfinite(dollars) || dollars < 0) dollars = 0;
    return "≈ " + CLocaleFormat::printf("$%.2f", dollars);
}

VexoAITint VexoAIUnifiedSettingsPresenter::healthTint(VexoCreditsHealthStatus health) {
    switch (health) {
        case VexoCreditsHealthStatus::disconnected: return VexoAITint::textMuted;
        case VexoCreditsHealthStatus::healthy: return VexoAITint::success;
        case VexoCreditsHealthStatus::warning: return VexoAITint::warning;
        case VexoCreditsHealthStatus::critical: return VexoAITint::danger;
    }
    // Reached only for a value outside the listed cases.
    return VexoAITint::textMuted;
}

bool VexoAIUnifiedSettingsPresenter::isRowSelected(const VexoUnifiedModelRowItem& row, const VexoAIConfig& config) {
    // Only the configured model is trimmed; the row's ids are lowercased but used as stored.
    const std::string key = lower(UnicodeText::trimWhitespaceAndNewlines(config.model));
    if (key == lower(row.apiModelId)) return true;
    if (key == lower(row.id)) return true;
    return row.ollamaTag && key == lower(*row.ollamaTag);
}

std::string VexoAIUnifiedSettingsPresenter::gatewayChatEndpoint() {
    // Passing no override means each call resolves the gateway setting in effect at that moment.
    return VexoCreditsAccountManager::resolvedGatewayURL(std::nullopt) + std::string(gatewayChatCompletionsPath);
}

VexoAIConfig VexoAIUnifiedSettingsPresenter::applyModelSelection(const VexoUnifiedModelRowItem& row,
                                                                  const VexoAIConfig& config,
                                                                  const VexoAIModelCatalogDocument& document) {
    // The cases run in this order: managed rows, local rows whose providerId is "ollama" in any
    // case, other local rows, any row while the credits provider is active, then other cloud rows.
    if (row.isMorvaneManaged) return {VexoAIProvider::morvaneCredits, gatewayChatEndpoint(), row.apiModelId};
    if (row.isLocal && UnicodeText::equalsIgnoringCase(row.providerId, "ollama")) {
        // The local provider gets the row's Ollama tag when present, else its API model id.
        return {VexoAIProvider::ollamaLocal, std::string(kOllamaChatEndpoint), row.ollamaTag.value_or(row.apiModelId)};
    }
    const auto provider = document.provider(row.providerId);
    if (row.isLocal) {
        std::optional<std::string> endpoint;
        // A local server that takes no key may stand elsewhere on the LAN, over plain http.
        if (provider) endpoint = trustedChatEndpoint(*provider, provider->requiresApiKey);
        if (!endpoint) endpoint = std::string(kLocalServerBaseURL) + std::string(kLocalChatPath);
        return {VexoAIProvider::openAI, *endpoint, row.apiModelId};
    }
    // While the credits provider is active, a cloud pick stays on the gateway. It stores the row's
    // id rather than its API model id.
    if (config.provider == VexoAIProvider::morvaneCredits) {
        return {VexoAIProvider::morvaneCredits, gatewayChatEndpoint(), row.id};
    }
    std::optional<std::string> endpoint;
    // The user's own key goes with these requests.
    if (provider && provider->apiFormat == "openai-compatible") endpoint = trustedChatEndpoint(*provider, true);
    return {VexoAIProvider::openAI, endpoint.value_or(std::string(openAIChatCompletionsURL)), row.apiModelId};
}

std::string VexoAIUnifiedSettingsPresenter::activeModelLabel(const std::vector<VexoUnifiedModelRowItem>& rows,
                                                             const VexoAIConfig& config) {
    // The first selected row in list order wins. If none matches, the stored model is returned
    // untrimmed.
    for (const auto& row : rows) {
        if (isRowSelected(row, config)) return row.displayName;
    }
    return config.model.empty() ? "Morvane Auto" : config.model;
}

namespace {

/// The first row for each lowercased id and API model id of a list, so that looking up the
/// candidates of every tile costs one pass over the list.
class FirstRowIndex {
public:
    // try_emplace keeps the first index for each key, so earlier rows win duplicates. Ids and API
    // model ids share one map, so one row's API model id can hide a later row's id. The index
    // holds a reference to rows and must not outlive that vector.
    explicit FirstRowIndex(const std::vector<VexoUnifiedModelRowItem>& rows) : rows_(rows) {
        index_.reserve(2 * rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            index_.try_emplace(lower(rows[i].id), i);
            index_.try_emplace(lower(rows[i].apiModelId), i);
        }
    }
    // Candidate order decides, not row order. With candidates {"a", "b"}, where row 0 has id "b"
    // and row 3 has id "a", row 3 is returned.
    std::optional<VexoUnifiedModelRowItem> firstRow(const std::vector<std::string>& candidates) const {
        for (const auto& candidate : candidates) {
            if (const auto found = index_.find(lower(candidate)); found != index_.end()) return rows_[found->second];
        }
        return std::nullopt;
    }

private:
    const std::vector<VexoUnifiedModelRowItem>& rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace

std::optional<VexoUnifiedModelRowItem> VexoAIUnifiedSettingsPresenter::firstRow(
    const std::vector<VexoUnifiedModelRowItem>& rows, const std::vector<std::string>& candidates) {
    // The index is rebuilt on every call, so each call costs one pass over the rows.
    return FirstRowIndex(rows).firstRow(candidates);
}

std::vector<VexoAIUnifiedSettingsPresenter::QuickPick> VexoAIUnifiedSettingsPresenter::quickPicks(
    const std::vector<VexoUnifiedModelRowItem>& rows, const VexoAIConfig& config, VexoLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    const FirstRowIndex index(rows);
    std::vector<QuickPick> picks;
    // A lookup that found no row adds nothing. The result therefore holds zero to four picks,
    // always in this order.
    const auto add = [&](std::optional<VexoUnifiedModelRowItem> row, std::string title, std::string badge,
                         VexoAITint tint, std::string description) {
        if (!row) return;
        const bool selected = isRowSelected(*row, config);
        // Selection is judged per pick. The same row can back two picks when a candidate appears
        // in more than one list, and both picks then show as selected.
        picks.push_back({std::move(title), std::move(badge), tint, std::move(description), std::move(*row), selected});
    };
    add(index.firstRow({"morvane/morvane-auto", "morvane-auto", "openai/gpt-5-mini"}), t("Auto", "Otomatik"),
        t("Recommended", "Önerilen"), VexoAITint::success,
        t("Picks fast models for simple tasks and strong models for complex ones.",
          "Basit işlerde hızlı, zor işlerde güçlü modeli sizin yerinize kendi seçer."));
    add(index.firstRow({"openai/gpt-5-mini", "google/gemini-2.5-flash"}), t("Fast & Economical", "Hızlı & Ekonomik"),
        t("Everyday", "Günlük"), VexoAITint::accentCyan,
        t("Great for summaries, quick answers, and everyday tasks.",
          "Özetleme, hızlı yanıtlar ve günlük kullanım için ideal."));
    add(index.firstRow({"anthropic/claude-sonnet-4-5", "openai/gpt-5", "google/gemini-2.5-pro"}),
        t("Most Capable", "En Güçlü"), t("Detailed", "Detaylı"), VexoAITint::accent,
        t("Best for deep analysis, coding, and complex multi-step work.",
          "Detaylı analiz, kodlama ve karmaşık görevler için."));
    std::optional<VexoUnifiedModelRowItem> local;
    // The first installed local row in list order comes before the fixed candidates.
    for (const auto& row : rows) {
        if (row.isLocal && row.isInstalledLocally) {
            local = row;
            break;
        }
    }
    if (!local) local = index.firstRow({"ollama/qwen3:8b", "ollama/llama3.2", "ollama/gemma3:12b"});
    if (local) {
        // A row found only through the candidates may not be installed; it then gets the offline
        // badge and text.
        const bool installed = local->isInstalledLocally;
        add(local, t("Free (Local)", "Ücretsiz (Yerel)"),
            installed ? t("Ready on Mac", "Mac'te Hazır") : t("Offline", "Çevrimdışı"), VexoAITint::success,
            installed ? t("Runs right on your Mac with zero credits.",
                          "Kredi harcamadan doğrudan bilgisayarınızda çalışır.")
                      : t("Runs free on your Mac when Ollama is open.",
                          "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır."));
    }
    return picks;
}

std::string VexoAIUnifiedSettingsPresenter::priceLabel(const VexoUnifiedModelRowItem& row, VexoLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    // The local and auto-router checks come before any pricing, so those rows never show a price
    // class.
    if (row.isLocal) return t("Free · Local", "Ücretsiz · Yerel");
    if (row.isManagedAutoRouter) return t("Smart · Economical", "Akıllı · Ekonomik");
    if (!row.pricing) return t("Credits / API", "Kredi / Anahtar");
    const auto& input = row.pricing->inputPer1M;
    const auto& output = row.pricing->outputPer1M;
    const bool inputFree = !input || *input == 0;
    const bool outputFree = !output || *output == 0;
    // The output price counts only when the input is free: a free input with a positive output
    // gives "Very Economical".
    if (inputFree) return outputFree ? t("Free", "Ücretsiz") : t("Very Economical", "Çok Ekonomik");
    // The bands are inclusive upper bounds on the input price: 0.30 gives "Very Economical", 1.0
    // "Economical", 3 "Standard" and 5 "Premium".
    if (*input <= 0.35) return t("Very Economical", "Çok Ekonomik");
    if (*input <= 1.25) return t("Economical", "Ekonomik");
    if (*input <= 4) return t("Standard", "Standart");
    return t("Premium", "Üst Düzey");
}

std::vector<VexoAIUnifiedSettingsPresenter::Chip> VexoAIUnifiedSettingsPresenter::rowChips(
    const VexoUnifiedModelRowItem& row, VexoLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    std::vector<Chip> chips;
    chips.push_back({priceLabel(row, language), row.isLocal ? VexoAITint::success : VexoAITint::textSecondary});
    // The memory chip needs a finite, positive minimum. Otherwise a size of at least one byte
    // gives a size chip instead, so a row gets one of the two at most.
    if (row.minRamGb && std::isfinite(*row.minRamGb) && *row.minRamGb > 0) {
        VexoAITint tint = VexoAITint::textSecondary;
        switch (row.ramFit) {
            case VexoAIRamFit::comfortable: tint = VexoAITint::success; break;
            case VexoAIRamFit::tight: tint = VexoAITint::warning; break;
            case VexoAIRamFit::exceeds: tint = VexoAITint::danger; break;
            case VexoAIRamFit::cloud: tint = VexoAITint::textSecondary; break;
        }
        chips.push_back({CLocaleFormat::roundedInteger(*row.minRamGb) + "+ GB RAM", tint});
    } else if (row.localSizeBytes && *row.localSizeBytes >= 1) {
        chips.push_back({VexoCreditsUIFormatter::formatBytes(*row.localSizeBytes), VexoAITint::success});
    }
    // At most one capability chip is added, so a row has one to three chips.
    if (row.supportsVision && row.supportsReasoning) {
        chips.push_back({t("Vision & Deep Thinking", "Görsel & Derin Düşünme"), VexoAITint::accent});
    } else if (row.supportsVision) {
        chips.push_back({t("Vision", "Görsel"), VexoAITint::textSecondary});
    } else if (row.supportsReasoning) {
        chips.push_back({t("Deep Thinking", "Derin Düşünme"), VexoAITint::accent});
    }
    return chips;
}

std::vector<VexoUnifiedModelRowItem> VexoAIUnifiedSettingsPresenter::filteredRows(
    const std::vector<VexoUnifiedModelRowItem>& rows, VexoAIModelFilterCategory category, const std::string& query) {
    std::vector<VexoUnifiedModelRowItem> out;
    for (const auto& row : rows) {
        // Rows are copied in list order; the matching rules are the row's own matches.
        if (row.matches(category, query)) out.push_back(row);
    }
    return out;
}

std::string VexoAIUnifiedSettingsPresenter::browserTitle(std::size_t rowCount, VexoLanguage language) {
    // The same count goes into both language variants.
    const std::string count = std::to_string(rowCount);
    return vexoText("Browse & search all models (" + count + " models)", "Tüm modelleri gör ve ara (" + count + " model)",
                    language);
}

std::string VexoAIUnifiedSettingsPresenter::searchPlaceholder(VexoLanguage language) {
    return vexoText("Search models (GPT-5, Claude, Llama, free…)", "Model ara (GPT-5, Claude, Llama, ücretsiz…)",
                    language);
}

VexoAIUnifiedSettingsPresenter::ProviderChoice VexoAIUnifiedSettingsPresenter::selectProvider(
    VexoAIProvider provider, std::size_t discoveredLocalCount) {
    ProviderChoice choice;
    // The configuration comes from the provider's defaults, whatever was configured before.
    choice.config = {provider, defaultEndpoint(provider), std::string(defaultModel(provider))};
    // A provider value outside these cases leaves the category at its default, all.
    switch (provider) {
        case VexoAIProvider::morvaneCredits:
            choice.category = VexoAIModelFilterCategory::morvane;
            break;
        case VexoAIProvider::openAI:
            choice.category = VexoAIModelFilterCategory::cloud;
            break;
        case VexoAIProvider::ollamaLocal:
            choice.category =
                discoveredLocalCount > 0 ? VexoAIModelFilterCategory::installed : VexoAIModelFilterCategory::local;
            break;
    }
    return choice;
}

std::string VexoAIUnifiedSettingsPresenter::catalogStatusLine(const std::string& catalogVersion, std::size_t rowCount,
                                                              std::size_t localCount, VexoLanguage language) {
    // The version is inserted as given; only the unit words are translated.
    return catalogVersion + " · " + std::to_string(rowCount) + " " + vexoText("models", "model", language) + " · " +
           std::to_string(localCount) + " " + vexoText("local installed", "yerel yüklü", language);
}

std::string VexoAIUnifiedSettingsPresenter::endpointPlaceholder(VexoAIProvider provider) {
    // The endpoint and model placeholders show the defaults that selectProvider would write for
    // the same provider.
    return defaultEndpoint(provider);
}

std::string VexoAIUnifiedSettingsPresenter::modelPlaceholder(VexoAIProvider provider) {
    return std::string(defaultModel(provider));
}

}  // namespace vexo
