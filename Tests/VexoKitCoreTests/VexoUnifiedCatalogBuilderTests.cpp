/*
 * Checks how VexoUnifiedCatalogBuilder::buildRows merges a catalogue document and a list of
 * discovered local models into one sorted row list, and how rows and filter categories answer
 * searches and titles. Small builders fill only the spec fields the rows read, so each test sets
 * just what it exercises. Across the tests the expected sortPriority falls into bands: the three
 * managed rows take 0 to 2, discovered models unknown to the catalogue take 10 plus their position
 * in the discovered list, installed catalogue models 20 plus sortOrder, cloud models 100 plus
 * sortOrder, and uninstalled local ones 200 plus sortOrder. Rows are ordered by that priority and,
 * on ties, by display name ignoring case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoAIModelFilterCategory.hpp"
#include "VexoKit/Cloud/VexoUnifiedCatalogBuilder.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {
namespace {

// Builds a USD pricing with the given per-million input and output figures, compared whole against
// a row's pricing.
VexoAIModelPricing prices(double input, double output) {
    VexoAIModelPricing p;
    p.currency = "USD";
    p.inputPer1M = input;
    p.outputPer1M = output;
    return p;
}

// A catalogue model with the fields the rows read; everything else left at its default.
VexoAIModelSpec model(const std::string& id, const std::string& providerId, const std::string& deployment = "cloud",
                      std::int64_t sortOrder = 0) {
    VexoAIModelSpec m;
    m.id = id;
    m.providerId = providerId;
    // The API model id is the part after the first slash; an id without a slash, such as
    // "morvane-auto", is used whole.
    const auto slash = id.find('/');
    m.apiModelId = slash == std::string::npos ? id : id.substr(slash + 1);
    m.displayName = "Model " + id;
    // Family, vendor and tag all carry the provider id, so a search for one of them singles out
    // that provider's models.
    m.family = "family-" + providerId;
    m.vendor = "Vendor " + providerId;
    m.deployment = deployment;
    m.contextWindow = 32000;
    m.sortOrder = sortOrder;
    m.tags = {"tag-" + providerId};
    m.summary = {"özet " + id, "summary " + id};
    return m;
}

// Size and catalogue match default to absent, giving a model the catalogue does not know unless a
// match is passed.
VexoAIDiscoveredLocalModel discovered(const std::string& providerId, const std::string& apiModelId,
                                      std::optional<std::int64_t> size = std::nullopt,
                                      std::optional<VexoAIModelSpec> match = std::nullopt) {
    // Aggregate order is id, provider, API model id, display name, size, catalogue match; the id
    // is always provider/model, so ("ollama", "phi4") becomes "ollama/phi4".
    return {providerId + "/" + apiModelId, providerId, apiModelId, "Local " + apiModelId, size, std::move(match)};
}

VexoAIModelCatalogDocument document(std::vector<VexoAIModelSpec> models) {
    VexoAIModelCatalogDocument d;
    d.catalogVersion = "test";
    d.models = std::move(models);
    return d;
}

// Row ids in list order, so a single comparison checks both membership and sorting.
std::vector<std::string> ids(const std::vector<VexoUnifiedModelRowItem>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.id);
    return out;
}

const VexoUnifiedModelRowItem& rowWithId(const std::vector<VexoUnifiedModelRowItem>& rows, const std::string& id) {
    for (const auto& row : rows) {
        if (row.id == id) return row;
    }
    // A non-fatal failure is recorded and a static default row returned, so the caller's reference
    // stays valid and the remaining expectations still run.
    ADD_FAILURE() << "no row " << id;
    static const VexoUnifiedModelRowItem none;
    return none;
}

// The managed rows in the order they always lead the list.
const std::vector<std::string> kManagedIds = {"morvane/morvane-auto", "morvane/morvane-agent-pro",
                                              "morvane/morvane-doc-fast"};

TEST(VexoUnifiedCatalogBuilder, AnEmptyCatalogueGivesTheThreeManagedRowsWithTheirBuiltInValues) {
    // No catalogue and no local models, 16 GB host: the managed rows still appear, built from
    // built-in values alone.
    const auto rows = VexoUnifiedCatalogBuilder::buildRows({}, {}, VexoLanguage::en, 16);
    ASSERT_EQ(ids(rows), kManagedIds);
    struct Expected {
        const char* apiModelId;
        const char* name;
        bool autoRouter;
        std::int64_t context;
        bool vision;
        bool reasoning;
        std::int64_t priority;
    };
    const Expected expected[] = {
        {"morvane-auto", "Morvane Auto (Smart Cost Router)", true, 200000, true, true, 0},
        {"morvane-agent-pro", "Morvane Agent Pro", false, 200000, true, true, 1},
        {"morvane-doc-fast", "Morvane Doc Fast", false, 128000, true, false, 2},
    };
    // Indexing expected by rows.size() is sound only because the assertion above fixed the count
    // at three.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].apiModelId);
        const auto& row = rows[i];
        EXPECT_EQ(row.apiModelId, expected[i].apiModelId);
        EXPECT_EQ(row.displayName, expected[i].name);
        EXPECT_EQ(row.providerId, "morvane");
        EXPECT_EQ(row.vendor, "Morvane");
        EXPECT_TRUE(row.isMorvaneManaged);
        EXPECT_EQ(row.isManagedAutoRouter, expected[i].autoRouter);
        EXPECT_FALSE(row.isLocal);
        EXPECT_FALSE(row.isInstalledLocally);
        EXPECT_EQ(row.contextWindow, expected[i].context);
        EXPECT_EQ(row.supportsVision, expected[i].vision);
        EXPECT_EQ(row.supportsReasoning, expected[i].reasoning);
        EXPECT_TRUE(row.supportsTools);
        EXPECT_FALSE(row.pricing.has_value());
        EXPECT_EQ(row.ramFit, VexoAIRamFit::cloud);
        EXPECT_EQ(row.sortPriority, expected[i].priority);
        EXPECT_FALSE(row.ollamaTag.has_value());
    }
    EXPECT_EQ(rows[0].tags, (std::vector<std::string>{"morvane", "auto", "router", "smart", "credits", "recommended"}));

    // Turkish renames the router and translates the doc model's summary, while "Morvane Agent Pro"
    // keeps its name.
    const auto turkish = VexoUnifiedCatalogBuilder::buildRows({}, {}, VexoLanguage::tr, 16);
    EXPECT_EQ(turkish[0].displayName, "Morvane Auto (Akıllı Maliyet Yönlendirici)");
    EXPECT_EQ(turkish[1].displayName, "Morvane Agent Pro");
    EXPECT_EQ(turkish[2].summaryText,
              "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik yönetilen model.");
}

TEST(VexoUnifiedCatalogBuilder, CatalogueEntriesOfManagedModelsChangeFiguresButNotNamesPlaceOrCount) {
    auto agent = model("morvane/agent", "morvane");
    // The upper-case API model id still finds the managed agent, so the match ignores case; id and
    // display name differ from the built-in entry.
    agent.apiModelId = "MORVANE-AGENT-PRO";
    agent.displayName = "Catalogue Agent";
    agent.contextWindow = 400000;
    agent.capabilities.vision = false;
    agent.capabilities.reasoning = false;
    agent.capabilities.toolCalling = false;
    agent.pricing = prices(3.0, 15.0);
    agent.sortOrder = -50;
    // No slash, so its API model id is "morvane-auto", which lands it on the router.
    auto autoRouter = model("morvane-auto", "morvane");
    autoRouter.pricing = prices(1.0, 2.0);
    // Provider spelled "Morvane" with a capital, still treated as the managed maker.
    auto other = model("morvane/morvane-research", "Morvane");

    const auto rows = VexoUnifiedCatalogBuilder::buildRows(document({agent, autoRouter, other}), {}, VexoLanguage::en, 16);
    // Only the unmatched model adds a row; the two matched entries update existing managed rows.
    ASSERT_EQ(ids(rows), (std::vector<std::string>{kManagedIds[0], kManagedIds[1], kManagedIds[2],
                                                  "morvane/morvane-research"}));
    const auto& agentRow = rows[1];
    EXPECT_EQ(agentRow.displayName, "Morvane Agent Pro");
    EXPECT_EQ(agentRow.contextWindow, 400000);
    EXPECT_FALSE(agentRow.supportsVision);
    EXPECT_FALSE(agentRow.supportsReasoning);
    EXPECT_FALSE(agentRow.supportsTools);
    EXPECT_EQ(agentRow.pricing, agent.pricing);
    // The catalogue's sortOrder of -50 is ignored and the built-in priority 1 kept.
    EXPECT_EQ(agentRow.sortPriority, 1);
    // Built-in tags stay, not the catalogue's "tag-morvane".
    EXPECT_EQ(agentRow.tags, (std::vector<std::string>{"morvane", "agent", "pro", "coding", "vision", "tools"}));
    EXPECT_FALSE(rows[0].pricing.has_value()) << "the auto router is never priced";
    EXPECT_TRUE(rows[3].isMorvaneManaged) << "a maker's model beyond the three is an ordinary, managed row";
    // 100 plus sortOrder 0: it sorts in the cloud band, not with the managed three.
    EXPECT_EQ(rows[3].sortPriority, 100);
}

TEST(VexoUnifiedCatalogBuilder, DuplicatesOfProviderAndModelIdKeepTheFirst) {
    auto first = model("openai/gpt-5-mini", "openai");
    auto second = model("openai/GPT-5-Mini-copy", "OpenAI");
    // Differs from first only by case of provider and API model id, so it is dropped as a
    // duplicate.
    second.apiModelId = "GPT-5-MINI";
    // Same API model id under another provider is a separate key and is kept.
    auto otherProvider = model("azure/gpt-5-mini", "azure");
    // An installed model the catalogue does not know claims its key first.
    auto localCopy = model("lmstudio/qwen", "lmstudio", "local");
    const auto rows = VexoUnifiedCatalogBuilder::buildRows(
        document({first, second, otherProvider, localCopy}),
        {discovered("lmstudio", "qwen", 4'000'000'000), discovered("LMStudio", "QWEN")}, VexoLanguage::en, 16);
    // azure and openai both sit at 100, so display name decides: "Model azure..." before "Model
    // openai...".
    EXPECT_EQ(ids(rows), (std::vector<std::string>{kManagedIds[0], kManagedIds[1], kManagedIds[2], "lmstudio/qwen",
                                                  "azure/gpt-5-mini", "openai/gpt-5-mini"}));
    const auto& installed = rowWithId(rows, "lmstudio/qwen");
    EXPECT_EQ(installed.vendor, "LM Studio");
    EXPECT_EQ(installed.displayName, "Local qwen") << "the discovered model's row, not the catalogue's";
    // 10 plus position 0 in the discovered list.
    EXPECT_EQ(installed.sortPriority, 10);
}

TEST(VexoUnifiedCatalogBuilder, InstalledModelsAreMatchedByCatalogueIdByKeyAndByOllamaTag) {
    // Distinct sortOrders 3 to 7 make each band offset visible in the expected priorities.
    auto byId = model("ollama/llama3.2", "ollama", "local", 3);
    byId.apiModelId = "llama3.2:3b";
    auto byKey = model("lmstudio/mistral", "lmstudio", "local", 4);
    auto byTag = model("ollama/qwen3-8b", "ollama", "local", 5);
    byTag.localSpecs = VexoAILocalModelSpecs{};
    // Tag in different case from the discovered "qwen3:8b", so tag matching ignores case.
    byTag.localSpecs->ollamaTag = "Qwen3:8B";
    byTag.localSpecs->minRamGb = 6;
    auto notInstalled = model("ollama/gemma3", "ollama", "local", 6);
    auto cloud = model("openai/gpt-5", "openai", "cloud", 7);

    const std::vector<VexoAIDiscoveredLocalModel> local = {
        // matched through its catalogue match's id
        discovered("ollama", "whatever", 2'000'000'000, byId),
        // matched elsewhere, but its provider and model id name a catalogue model
        discovered("lmstudio", "MISTRAL", 3'000'000'000, model("lmstudio/mistral-old", "lmstudio", "local")),
        // unknown to the catalogue (a row of its own), and the Ollama tag of a catalogue model
        discovered("ollama", "qwen3:8b", 5'000'000'000),
    };
    const auto rows = VexoUnifiedCatalogBuilder::buildRows(document({byId, byKey, byTag, notInstalled, cloud}), local,
                                                           VexoLanguage::en, 16);

    const auto& a = rowWithId(rows, "ollama/llama3.2");
    EXPECT_TRUE(a.isInstalledLocally);
    EXPECT_EQ(a.localSizeBytes, 2'000'000'000);
    // Installed catalogue band: 20 plus sortOrder 3.
    EXPECT_EQ(a.sortPriority, 23);
    const auto& b = rowWithId(rows, "lmstudio/mistral");
    EXPECT_TRUE(b.isInstalledLocally);
    EXPECT_EQ(b.localSizeBytes, 3'000'000'000);
    EXPECT_EQ(b.sortPriority, 24);
    const auto& c = rowWithId(rows, "ollama/qwen3-8b");
    EXPECT_TRUE(c.isInstalledLocally);
    EXPECT_EQ(c.localSizeBytes, 5'000'000'000);
    // 20 plus sortOrder 5, although the same discovered model also gets its own row at 12.
    EXPECT_EQ(c.sortPriority, 25);
    EXPECT_EQ(c.ollamaTag, "Qwen3:8B");
    EXPECT_EQ(c.minRamGb, 6);
    // minRamGb 6 under a 16 GB host gives comfortable.
    EXPECT_EQ(c.ramFit, VexoAIRamFit::comfortable);
    const auto& d = rowWithId(rows, "ollama/gemma3");
    EXPECT_FALSE(d.isInstalledLocally);
    EXPECT_FALSE(d.localSizeBytes.has_value());
    // Not installed local: 200 plus sortOrder 6.
    EXPECT_EQ(d.sortPriority, 206);
    // Cloud: 100 plus sortOrder 7.
    EXPECT_EQ(rowWithId(rows, "openai/gpt-5").sortPriority, 107);

    // The unmatched discovered row at 12 leads after the managed rows, then installed 23 to 25,
    // cloud 107, uninstalled 206.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{kManagedIds[0], kManagedIds[1], kManagedIds[2], "ollama/qwen3:8b",
                                                  "ollama/llama3.2", "lmstudio/mistral", "ollama/qwen3-8b",
                                                  "openai/gpt-5", "ollama/gemma3"}));
    EXPECT_EQ(rowWithId(rows, "ollama/qwen3:8b").sortPriority, 12);
}

TEST(VexoUnifiedCatalogBuilder, InstalledRowsWithoutCatalogueEntryCarryTheirServerAndPosition) {
    const std::vector<VexoAIDiscoveredLocalModel> local = {
        discovered("ollama", "phi4", 9'100'000'000, model("x/phi", "x", "local")),
        discovered("ollama", "llama3.2:latest", 2'019'393'189),
        discovered("lmstudio", "qwen2.5-7b-instruct"),
    };
    const auto rows = VexoUnifiedCatalogBuilder::buildRows({}, local, VexoLanguage::tr, 16);
    // Three managed rows plus the two discovered models without a catalogue match.
    ASSERT_EQ(rows.size(), 5U);
    const auto& ollama = rows[3];
    EXPECT_EQ(ollama.id, "ollama/llama3.2:latest");
    EXPECT_EQ(ollama.vendor, "Ollama");
    EXPECT_EQ(ollama.ollamaTag, "llama3.2:latest");
    // 10 plus position 1.
    EXPECT_EQ(ollama.sortPriority, 11) << "positions count the matched model too";
    EXPECT_TRUE(ollama.isLocal);
    EXPECT_TRUE(ollama.isInstalledLocally);
    EXPECT_EQ(ollama.ramFit, VexoAIRamFit::comfortable);
    EXPECT_EQ(ollama.localSizeBytes, 2'019'393'189);
    EXPECT_FALSE(ollama.supportsVision);
    EXPECT_TRUE(ollama.supportsTools);
    // Tags are local, installed and the server's provider id.
    EXPECT_EQ(ollama.tags, (std::vector<std::string>{"local", "installed", "ollama"}));
    // The Turkish summary names the provider id inside parentheses.
    EXPECT_EQ(ollama.summaryText, "Bu Mac'te yerel olarak kurulu (ollama). %100 çevrimdışı.");
    const auto& lmStudio = rows[4];
    EXPECT_EQ(lmStudio.vendor, "LM Studio");
    EXPECT_FALSE(lmStudio.ollamaTag.has_value());
    // 10 plus position 2.
    EXPECT_EQ(lmStudio.sortPriority, 12);
    const auto english = VexoUnifiedCatalogBuilder::buildRows({}, local, VexoLanguage::en, 16);
    EXPECT_EQ(english[4].summaryText, "Installed locally on this Mac (lmstudio). 100% offline.");
}

TEST(VexoUnifiedCatalogBuilder, SortsByBandThenByNameIgnoringCaseAndLetsBandsOverlap) {
    auto bravo = model("p/bravo", "p", "cloud", 5);
    bravo.displayName = "Bravo";
    auto alpha = model("p/alpha", "p", "cloud", 5);
    alpha.displayName = "alpha";
    auto late = model("p/late", "p", "cloud", 90);   // 190: beyond the local band's start
    auto local = model("p/local", "p", "local", -95);  // 105: among the cloud models
    // The expected priority equals the int64 maximum, so adding the cloud offset must not wrap.
    auto huge = model("p/huge", "p", "cloud", std::numeric_limits<std::int64_t>::max());
    std::vector<VexoAIDiscoveredLocalModel> many;
    // Eleven unmatched models take 10 through 20, the last one colliding with the installed band's
    // start.
    for (int i = 0; i < 11; ++i) many.push_back(discovered("ollama", "m" + std::to_string(i)));
    auto installedCatalogue = model("ollama/zz", "ollama", "local", 0);
    installedCatalogue.displayName = "AAA installed";
    // Matched to a catalogue entry with sortOrder 0, so it sorts at 20 and its own position 11 is
    // not used.
    many.push_back(discovered("ollama", "zz-tag", std::nullopt, installedCatalogue));

    const auto rows = VexoUnifiedCatalogBuilder::buildRows(document({huge, bravo, late, local, alpha, installedCatalogue}),
                                                           many, VexoLanguage::en, 16);
    std::vector<std::pair<std::string, std::int64_t>> order;
    for (const auto& row : rows) order.emplace_back(row.id, row.sortPriority);
    // 3 managed, 11 unmatched and 6 catalogue entries; the matched discovered model adds no row of
    // its own.
    ASSERT_EQ(rows.size(), 3U + 11U + 6U);
    // m0 to m9 fill indexes 3 to 12 with priorities 10 to 19.
    EXPECT_EQ(order[12], (std::pair<std::string, std::int64_t>{"ollama/m9", 19}));
    EXPECT_EQ(order[13], (std::pair<std::string, std::int64_t>{"ollama/zz", 20})) << "'AAA installed' before 'Local m10'";
    EXPECT_EQ(order[14], (std::pair<std::string, std::int64_t>{"ollama/m10", 20})) << "the eleventh meets the next band";
    // alpha, Bravo and p/local all reach 105; case-free names give "alpha", "Bravo", "Model
    // p/local".
    EXPECT_EQ(order[15].first, "p/alpha");
    EXPECT_EQ(order[16].first, "p/bravo");
    EXPECT_EQ(order[17], (std::pair<std::string, std::int64_t>{"p/local", 105}));
    EXPECT_EQ(order[18], (std::pair<std::string, std::int64_t>{"p/late", 190}));
    EXPECT_EQ(order[19], (std::pair<std::string, std::int64_t>{"p/huge", std::numeric_limits<std::int64_t>::max()}));
}

TEST(VexoUnifiedCatalogBuilder, RamFitFollowsTheHostMemory) {
    auto small = model("ollama/small", "ollama", "local");
    small.localSpecs = VexoAILocalModelSpecs{};
    small.localSpecs->minRamGb = 8;
    small.localSpecs->recommendedRamGb = 16;
    const auto fit = [&](double ram) {
        // Index 3 is the only catalogue row after the three managed ones.
        return VexoUnifiedCatalogBuilder::buildRows(document({small}), {}, VexoLanguage::en, ram)[3].ramFit;
    };
    // With min 8 and recommended 16 GB: 32 is above the recommendation, 12 lies between the two, 4
    // falls under the minimum.
    EXPECT_EQ(fit(32), VexoAIRamFit::comfortable);
    EXPECT_EQ(fit(12), VexoAIRamFit::tight);
    EXPECT_EQ(fit(4), VexoAIRamFit::exceeds);
    // Only a positive figure is checked, since the real host size varies.
    EXPECT_GT(VexoUnifiedCatalogBuilder::hostMemoryGB(), 0.0);
}

TEST(VexoUnifiedModelRowItem, MatchesFiltersByCategoryFirstThenByTrimmedCaseFreeQuery) {
    auto local = model("ollama/llama", "ollama", "local");
    local.capabilities.vision = true;
    // Five rows: the managed three, lmstudio/qwen at 10, openai/gpt-5 at 100 and ollama/llama at
    // 200, in that order.
    const auto rows = VexoUnifiedCatalogBuilder::buildRows(
        document({model("openai/gpt-5", "openai"), local}), {discovered("lmstudio", "qwen")}, VexoLanguage::en, 16);
    const auto matching = [&](VexoAIModelFilterCategory category, const std::string& query) {
        std::vector<std::string> out;
        for (const auto& row : rows) {
            if (row.matches(category, query)) out.push_back(row.id);
        }
        return out;
    };
    using C = VexoAIModelFilterCategory;
    const std::vector<std::string> all = ids(rows);
    struct Case {
        C category;
        const char* query;
        std::vector<std::string> expected;
    };
    // The query is trimmed and compared ignoring case against tags, vendor, family and summary; an
    // empty or blank query keeps every row of the category.
    const Case cases[] = {
        {C::all, "", all},
        {C::all, "   \n", all},
        {C::morvane, "", kManagedIds},
        {C::cloud, "", {kManagedIds[0], kManagedIds[1], kManagedIds[2], "openai/gpt-5"}},
        {C::local, "", {"lmstudio/qwen", "ollama/llama"}},
        {C::installed, "", {"lmstudio/qwen"}},
        {C::reasoning, "", {kManagedIds[0], kManagedIds[1]}},
        {C::vision, "", {kManagedIds[0], kManagedIds[1], kManagedIds[2], "ollama/llama"}},
        {C::all, "  VISION ", {kManagedIds[1]}},                    // the agent's tag
        {C::all, "LM STUDIO", {"lmstudio/qwen"}},                   // vendor
        {C::all, "family-openai", {"openai/gpt-5"}},                 // the family joins the tags
        {C::all, "summary ollama", {"ollama/llama"}},                // summary
        {C::all, "morvane/", {}},                                    // the id is not searched
        {C::local, "gpt", {}},                                       // the category comes first
    };
    for (const auto& c : cases) {
        // Labels a failure with the category's raw value and the query.
        SCOPED_TRACE(std::string(rawValue(c.category)) + " '" + c.query + "'");
        EXPECT_EQ(matching(c.category, c.query), c.expected);
    }
}

TEST(VexoAIModelFilterCategory, TitlesAndRawValues) {
    using C = VexoAIModelFilterCategory;
    // English and Turkish titles for each of the seven categories.
    const std::pair<C, std::pair<const char*, const char*>> titles[] = {
        {C::all, {"All", "Tümü"}},           {C::morvane, {"Morvane", "Morvane"}},
        {C::cloud, {"Cloud", "Bulut"}},      {C::local, {"Local", "Yerel"}},
        {C::installed, {"Installed", "Yüklü"}}, {C::reasoning, {"Reasoning", "Akıl Yürütme"}},
        {C::vision, {"Vision", "Görsel"}},
    };
    for (const auto& [category, texts] : titles) {
        EXPECT_EQ(title(category, VexoLanguage::en), texts.first);
        EXPECT_EQ(title(category, VexoLanguage::tr), texts.second);
        // Each raw value parses back to its own category.
        EXPECT_EQ(enumFromRaw<C>(rawValue(category)), category);
    }
    // German falls back to "Morvane" for this category.
    EXPECT_EQ(title(C::morvane, VexoLanguage::de), "Morvane");
    // The English title "All" is not accepted as a raw value.
    EXPECT_FALSE(enumFromRaw<C>("All").has_value());
    // The seven cases match the title table above.
    EXPECT_EQ(allCases<C>().size(), 7U);
}

}  // namespace
}  // namespace vexo
