/*
 * Builds the model picker's rows in three passes that share one set of lowercased keys: the fixed
 * managed models, then installed local models with no catalogue match, then catalogue entries,
 * each skipped when its key is already taken. Installed models are indexed up front by catalogue
 * id, by provider:model and by bare model id, so each catalogue entry can find the installation it
 * describes. Priorities fall in bands: 0-2 for managed rows, 10 plus the discovery index for
 * unmatched installed rows, and 20, 100 or 200 plus the catalogue's sortOrder for catalogue rows.
 * A final stable sort orders rows by priority, then by collated display name.
 */
#include "VexoKit/Cloud/VexoUnifiedCatalogBuilder.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

// Built-in description of one managed model. Its views point at literals, and the row copies them
// into owned strings. The context window and capability values apply only when the catalogue has
// no entry for the model id.
struct ManagedModel {
    std::string_view modelId;
    std::string_view nameEN;
    std::string_view nameTR;
    bool autoRouter;
    std::int64_t contextWindow;
    bool vision;
    bool reasoning;
    std::string_view summaryEN;
    std::string_view summaryTR;
    std::initializer_list<std::string_view> tags;
    std::int64_t sortPriority;
};

// The gateway's own models, always offered, in this order.
const ManagedModel kManagedModels[] = {
    {"morvane-auto", "Morvane Auto (Smart Cost Router)", "Morvane Auto (Akıllı Maliyet Yönlendirici)", true, 200000,
     true, true,
     "Automatically routes each prompt to the best price/quality model on your shared Morvane Credits.",
     "Her istemi görev zorluğuna göre en verimli fiyat/kalite modeline otomatik yönlendirir.",
     {"morvane", "auto", "router", "smart", "credits", "recommended"}, 0},
    {"morvane-agent-pro", "Morvane Agent Pro", "Morvane Agent Pro", false, 200000, true, true,
     "High-capability managed model for complex reasoning, coding, and multi-step agent tasks.",
     "Karmaşık akıl yürütme, kodlama ve çok adımlı ajan görevleri için üst seviye yönetilen model.",
     {"morvane", "agent", "pro", "coding", "vision", "tools"}, 1},
    {"morvane-doc-fast", "Morvane Doc Fast", "Morvane Doc Fast", false, 128000, true, false,
     "Ultra-fast, low-cost managed model tuned for summaries, translations, email drafts, and documents.",
     "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik yönetilen model.",
     {"morvane", "fast", "doc", "summary", "cheap"}, 2},
};

std::string lower(std::string_view text) { return UnicodeText::lowercased(text); }

// Lowercased "provider:model" key; ("Local", "Qwen-7B") gives "local:qwen-7b". The same key both
// deduplicates rows and finds installed models.
std::string joinedKey(std::string_view providerId, std::string_view apiModelId) {
    return lower(providerId) + ":" + lower(apiModelId);
}

// base + sortOrder, held at the ends of the 64-bit range instead of overflowing.
std::int64_t saturatingAdd(std::int64_t base, std::int64_t sortOrder) {
    std::int64_t sum = 0;
    // With base 200 and a sortOrder near the maximum, the sum overflows; the row then gets the
    // largest priority and sorts last instead of wrapping negative and sorting first.
    if (__builtin_add_overflow(base, sortOrder, &sum)) {
        return sortOrder > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// A catalogue entry, when present, sets the context window and capabilities. Without one, the
// built-in values apply and tool calling is assumed. The auto-router gets no pricing even when the
// catalogue lists some.
VexoUnifiedModelRowItem managedRow(const ManagedModel& managed, const std::optional<VexoAIModelSpec>& entry,
                                   VexoLanguage language) {
    VexoUnifiedModelRowItem row;
    row.id = "morvane/" + std::string(managed.modelId);
    row.apiModelId = managed.modelId;
    row.displayName = vexoText(managed.nameEN, managed.nameTR, language);
    row.providerId = "morvane";
    row.vendor = "Morvane";
    row.isMorvaneManaged = true;
    row.isManagedAutoRouter = managed.autoRouter;
    row.contextWindow = entry ? entry->contextWindow : managed.contextWindow;
    if (entry && !managed.autoRouter) row.pricing = entry->pricing;
    row.ramFit = VexoAIRamFit::cloud;
    row.supportsVision = entry ? entry->capabilities.vision : managed.vision;
    row.supportsReasoning = entry ? entry->capabilities.reasoning : managed.reasoning;
    row.supportsTools = entry ? entry->capabilities.toolCalling : true;
    row.summaryText = vexoText(managed.summaryEN, managed.summaryTR, language);
    for (const auto tag : managed.tags) row.tags.emplace_back(tag);
    row.sortPriority = managed.sortPriority;
    return row;
}

// Row for an installed model the catalogue does not describe. It is taken to fit memory
// comfortably and to support tools. Its priority is 10 plus its index in the full discovery list,
// so from index 10 on it reaches the band of matched installed rows.
VexoUnifiedModelRowItem installedRow(const VexoAIDiscoveredLocalModel& model, std::int64_t position,
                                     VexoLanguage language) {
    VexoUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    // Any provider id other than "ollama" gets the second vendor label.
    row.vendor = model.providerId == "ollama" ? "Ollama" : "LM Studio";
    row.isLocal = true;
    row.isInstalledLocally = true;
    row.localSizeBytes = model.sizeBytes;
    row.ramFit = VexoAIRamFit::comfortable;
    row.supportsTools = true;
    row.summaryText = vexoText("Installed locally on this Mac (" + model.providerId + "). 100% offline.",
                               "Bu Mac'te yerel olarak kurulu (" + model.providerId + "). %100 çevrimdışı.", language);
    row.tags = {"local", "installed", model.providerId};
    row.sortPriority = 10 + position;
    // Only models from the "ollama" provider carry a tag, taken from their API model id.
    if (model.providerId == "ollama") row.ollamaTag = model.apiModelId;
    return row;
}

// `installed` is the matching discovered model or null. It sets the installed flag and the size
// and moves the row into the 20 band. The memory fit is still judged from the catalogue entry
// against `hostRamGB`.
VexoUnifiedModelRowItem catalogueRow(const VexoAIModelSpec& model, const VexoAIDiscoveredLocalModel* installed,
                                     double hostRamGB, VexoLanguage language) {
    VexoUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    row.vendor = model.vendor;
    row.isMorvaneManaged = UnicodeText::equalsIgnoringCase(model.providerId, "morvane");
    row.isLocal = model.isLocal();
    row.isInstalledLocally = installed != nullptr;
    row.contextWindow = model.contextWindow;
    row.pricing = model.pricing;
    if (model.localSpecs) {
        row.minRamGb = model.localSpecs->minRamGb;
        row.recommendedRamGb = model.localSpecs->recommendedRamGb;
        row.ollamaTag = model.localSpecs->ollamaTag;
    }
    if (installed) row.localSizeBytes = installed->sizeBytes;
    row.ramFit = model.ramFit(hostRamGB);
    row.supportsVision = model.capabilities.vision;
    row.supportsReasoning = model.capabilities.reasoning;
    row.supportsTools = model.capabilities.toolCalling;
    row.summaryText = model.summary.resolved(language);
    row.tags = model.tags;
    // The family joins the tags, so a search for the family name finds the row.
    row.tags.push_back(model.family);
    // A cloud model with sortOrder 5 gets priority 105, and an uninstalled local one with the same
    // sortOrder gets 205.
    const std::int64_t base = installed ? 20 : (row.isLocal ? 200 : 100);
    row.sortPriority = saturatingAdd(base, model.sortOrder);
    return row;
}

// Ascending priority, then display name compared in the user's locale with letter case ignored.
void sortRows(std::vector<VexoUnifiedModelRowItem>& rows) {
    // The C locale's collation ("en_US_POSIX") orders by code point, capitals first: use the
    // root collation there.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    // Without a collator, the sort falls back to comparing the lowercased strings byte by byte.
    if (U_FAILURE(status)) collator.reset();
    // Secondary strength ignores letter case but keeps accent differences, so "gpt" and "GPT"
    // compare equal and keep their input order under the stable sort.
    if (collator) collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(rows.begin(), rows.end(), [&](const VexoUnifiedModelRowItem& a, const VexoUnifiedModelRowItem& b) {
        if (a.sortPriority != b.sortPriority) return a.sortPriority < b.sortPriority;
        if (!collator) return lower(a.displayName) < lower(b.displayName);
        UErrorCode s = U_ZERO_ERROR;
        const auto order = collator->compareUTF8(
            icu::StringPiece(a.displayName.data(), static_cast<int32_t>(a.displayName.size())),
            icu::StringPiece(b.displayName.data(), static_cast<int32_t>(b.displayName.size())), s);
        // A failed comparison counts as not-less, so the pair keeps its input order.
        return U_SUCCESS(s) && order == UCOL_LESS;
    });
}

}  // namespace

// Divides bytes by 2^30, so 17179869184 bytes give 16.0.
double VexoUnifiedCatalogBuilder::hostMemoryGB() {
    return static_cast<double>(platform::LinuxMachineFacts().physicalMemoryBytes()) / 1073741824.0;
}

std::vector<VexoUnifiedModelRowItem> VexoUnifiedCatalogBuilder::buildRows(
    const VexoAIModelCatalogDocument& document, const std::vector<VexoAIDiscoveredLocalModel>& discoveredLocal,
    VexoLanguage language) {
    return buildRows(document, discoveredLocal, language, hostMemoryGB());
}

std::vector<VexoUnifiedModelRowItem> VexoUnifiedCatalogBuilder::buildRows(
    const VexoAIModelCatalogDocument& document, const std::vector<VexoAIDiscoveredLocalModel>& discoveredLocal,
    VexoLanguage language, double hostRamGB) {
    std::vector<VexoUnifiedModelRowItem> rows;
    // The sum of all three sources is an upper bound; duplicates only make the list shorter.
    rows.reserve(std::size(kManagedModels) + discoveredLocal.size() + document.models.size());
    std::unordered_set<std::string> seen;

    for (const auto& managed : kManagedModels) {
        // The row takes the catalogue's entry for the managed id when there is one.
        rows.push_back(managedRow(managed, document.model(managed.modelId), language));
        seen.insert(lower(managed.modelId));
        // The bare id and the prefixed id are both reserved, so later catalogue entries of the
        // managed provider that name either form are skipped.
        seen.insert(lower("morvane/" + std::string(managed.modelId)));
    }

    // By catalogue id of the match, and by "provider:model" and the bare model id.
    std::unordered_map<std::string, const VexoAIDiscoveredLocalModel*> byCatalogId;
    std::unordered_map<std::string, const VexoAIDiscoveredLocalModel*> byModelKey;
    for (const auto& model : discoveredLocal) {
        // A later discovered model overwrites an earlier one under the same key, so the last one
        // wins each lookup.
        if (model.catalogMatch) byCatalogId[lower(model.catalogMatch->id)] = &model;
        byModelKey[joinedKey(model.providerId, model.apiModelId)] = &model;
        // The bare-id key lets a catalogue entry's ollama tag find an installed model whatever
        // provider reported it.
        byModelKey[lower(model.apiModelId)] = &model;
    }

    for (std::size_t i = 0; i < discoveredLocal.size(); ++i) {
        const auto& model = discoveredLocal[i];
        // A model matched to a catalogue entry appears through that entry's row instead.
        if (model.catalogMatch) continue;
        // A second discovery of the same provider and model is dropped. Its index is still used
        // up, so priorities can have gaps.
        if (!seen.insert(joinedKey(model.providerId, model.apiModelId)).second) continue;
        rows.push_back(installedRow(model, static_cast<std::int64_t>(i), language));
    }

    const auto find = [](const auto& index, const std::string& key) -> const VexoAIDiscoveredLocalModel* {
        const auto it = index.find(key);
        return it == index.end() ? nullptr : it->second;
    };
    for (const auto& model : document.models) {
        // Managed-provider entries are skipped by API model id alone, since the fixed rows
        // reserved bare and prefixed ids, not provider:model keys.
        if (UnicodeText::equalsIgnoringCase(model.providerId, "morvane") && seen.contains(lower(model.apiModelId))) {
            continue;
        }
        const std::string key = joinedKey(model.providerId, model.apiModelId);
        // Also drops an entry whose key matches an unmatched installed row or an earlier catalogue
        // entry.
        if (!seen.insert(key).second) continue;
        // Lookup order: the explicit catalogue match first, then the same provider:model, then the
        // bare ollama tag.
        const VexoAIDiscoveredLocalModel* installed = find(byCatalogId, lower(model.id));
        if (!installed) installed = find(byModelKey, key);
        if (!installed && model.localSpecs && model.localSpecs->ollamaTag) {
            installed = find(byModelKey, lower(*model.localSpecs->ollamaTag));
        }
        rows.push_back(catalogueRow(model, installed, hostRamGB, language));
    }

    sortRows(rows);
    return rows;
}

}  // namespace vexo
