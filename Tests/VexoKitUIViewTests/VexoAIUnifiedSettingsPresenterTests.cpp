// What the AI settings card shows and does with the model rows, the configuration and the
// catalogue, without widgets.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Cloud/VexoUnifiedCatalogBuilder.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using P = VexoAIUnifiedSettingsPresenter;

// The fixture puts this base into MORVANE_API_URL, and kGatewayChat is that base with
// "/v1/ai/chat/completions" appended. Gateway rows are expected to resolve to kGatewayChat while
// the fixture is alive.
constexpr const char* kGateway = "http://127.0.0.1:9/gateway";
constexpr const char* kGatewayChat = "http://127.0.0.1:9/gateway/v1/ai/chat/completions";
// This is the endpoint expected for a cloud row whose provider entry is missing, has no base, has
// another format, or points somewhere the user's key may not be sent.
constexpr const char* kOpenAIChat = "https://api.openai.com/v1/chat/completions";

/// The gateway comes from MORVANE_API_URL; the user defaults are a temporary domain.
class AISettingsPresenter : public ::testing::Test {
protected:
    // Members initialise in declaration order: folder_ exists before the constructor body builds
    // the defaults path under it, and gateway_ sets the environment before any test body calls the
    // presenter.
    AISettingsPresenter() : gateway_("MORVANE_API_URL", kGateway) {
        // Remembers the process-wide standard defaults so the destructor can put them back;
        // otherwise later tests would keep using this test's temporary domain.
        previous_ = UserDefaults::standard();
        UserDefaults::setStandard(std::make_shared<UserDefaults>("ai-settings-test", folder_.path() / "defaults"));
    }
    // The destructor body runs before the members are destroyed, so the old defaults are restored
    // while folder_ still exists.
    ~AISettingsPresenter() override { UserDefaults::setStandard(previous_); }

    test::TempDir folder_;
    test::ScopedEnv gateway_;
    std::shared_ptr<UserDefaults> previous_;
};

// Builds a bare model row. apiModelId is the text after the first slash, so "openai/gpt-5-mini"
// gives "gpt-5-mini", and an id without a slash is kept whole. Local rows get a comfortable RAM
// fit and cloud rows the cloud fit.
VexoUnifiedModelRowItem row(const std::string& id, const std::string& providerId, bool local = false) {
    VexoUnifiedModelRowItem r;
    r.id = id;
    const auto slash = id.find('/');
    r.apiModelId = slash == std::string::npos ? id : id.substr(slash + 1);
    r.displayName = "Row " + id;
    r.providerId = providerId;
    r.isLocal = local;
    r.ramFit = local ? VexoAIRamFit::comfortable : VexoAIRamFit::cloud;
    return r;
}

// Builds a catalogue provider entry. The defaults describe an OpenAI-compatible server that takes
// no key and uses the "/chat/completions" path, so each case states only what differs.
VexoAIProviderSpec provider(const std::string& id, const std::string& baseURL, const std::string& chatPath = "/chat/completions",
                            const std::string& format = "openai-compatible", bool requiresApiKey = false) {
    VexoAIProviderSpec p;
    p.id = id;
    p.apiFormat = format;
    p.defaultBaseUrl = baseURL;
    p.chatPath = chatPath;
    p.requiresApiKey = requiresApiKey;
    return p;
}

/// A provider entry whose users must give a key.
VexoAIProviderSpec keyedProvider(const std::string& id, const std::string& baseURL) {
    return provider(id, baseURL, "/chat/completions", "openai-compatible", true);
}

// An empty document, written {} in the cases, has no provider entries at all.
VexoAIModelCatalogDocument providers(std::vector<VexoAIProviderSpec> list) {
    VexoAIModelCatalogDocument d;
    d.providers = std::move(list);
    return d;
}

// Builds USD prices per million tokens. Either side may be absent, to test how labels treat
// missing prices.
VexoAIModelPricing prices(std::optional<double> input, std::optional<double> output) {
    VexoAIModelPricing p;
    p.currency = "USD";
    p.inputPer1M = input;
    p.outputPer1M = output;
    return p;
}

// Each case runs applyModelSelection and then checks that isRowSelected recognises the same row
// under the returned configuration, so the chosen row and the highlighted row agree.
TEST_F(AISettingsPresenter, ApplyModelSelectionFollowsTheFirstRuleThatFits) {
    // With no catalogue and no local models, buildRows yields only the managed rows. The cases use
    // index 0 as the auto router and index 1 as the agent model.
    const auto managed = VexoUnifiedCatalogBuilder::buildRows({}, {}, VexoLanguage::en, 16);
    auto ollamaTagged = row("ollama/qwen3-8b", "ollama", true);
    ollamaTagged.ollamaTag = "qwen3:8b";
    // The provider id is upper case, to show that the local-Ollama rule compares provider ids
    // without regard to case.
    const auto ollamaUpper = row("ollama/llama3.2", "OLLAMA", true);
    // This row is not local, so it skips the Ollama rule and falls through to the cloud rules.
    // With no entry it ends at the OpenAI default.
    const auto ollamaCloud = row("ollama/cloud-model", "ollama", false);
    const auto lmStudio = row("lmstudio/mistral", "lmstudio", true);
    const auto cloud = row("openai/gpt-5-mini", "openai");
    const auto acme = row("acme/fast", "acme");

    using A = VexoAIProvider;
    // The placeholder endpoint and model "x" and "y" never appear in an expected result, so
    // applyModelSelection always replaces both.
    const VexoAIConfig credits{A::morvaneCredits, "x", "y"};
    const VexoAIConfig ownKey{A::openAI, "x", "y"};
    const VexoAIConfig ollama{A::ollamaLocal, "x", "y"};
    struct Case {
        const char* name;
        VexoUnifiedModelRowItem row;
        VexoAIConfig current;
        VexoAIModelCatalogDocument document;
        VexoAIConfig expected;
    };
    // A catalogue base is used only when it is http or https and the chat path leaves the host
    // unchanged; a path beginning with "@" would change it. A local entry that needs a key must
    // also be https or loopback. A cloud entry must also spell its format exactly
    // "openai-compatible" and be https or loopback; otherwise the default is used. Joining "…/v1/"
    // with "/chat/completions" gives a single slash.
    const Case cases[] = {
        // 1. Managed rows go to the gateway, whatever was configured.
        {"managed auto", managed[0], ollama, {}, {A::morvaneCredits, kGatewayChat, "morvane-auto"}},
        {"managed agent", managed[1], ownKey, {}, {A::morvaneCredits, kGatewayChat, "morvane-agent-pro"}},
        // 2. Local Ollama rows: the tag, else the API model id; the provider's case does not count.
        {"ollama tag", ollamaTagged, credits, {}, {A::ollamaLocal, "http://127.0.0.1:11434/api/chat", "qwen3:8b"}},
        {"ollama no tag", ollamaUpper, credits, {}, {A::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"}},
        // 3. Other local rows: the provider entry's base and path, else LM Studio's defaults.
        {"lm studio entry", lmStudio, credits, providers({provider("lmstudio", "http://127.0.0.1:1234/v1/")}),
         {A::openAI, "http://127.0.0.1:1234/v1/chat/completions", "mistral"}},
        {"lm studio no entry", lmStudio, credits, {}, {A::openAI, "http://127.0.0.1:1234/v1/chat/completions", "mistral"}},
        {"lm studio entry without a base", lmStudio, credits, providers({provider("lmstudio", "")}),
         {A::openAI, "http://127.0.0.1:1234/v1/chat/completions", "mistral"}},
        // A local server that takes no key may stand elsewhere on the LAN, over plain http; one
        // that takes the user's key is trusted with it only over https or on this machine.
        {"keyless server on another machine", lmStudio, credits,
         providers({provider("lmstudio", "http://192.168.1.20:1234/v1")}),
         {A::openAI, "http://192.168.1.20:1234/v1/chat/completions", "mistral"}},
        {"keyed server on another machine", lmStudio, credits,
         providers({keyedProvider("lmstudio", "http://192.168.1.20:1234/v1")}),
         {A::openAI, "http://127.0.0.1:1234/v1/chat/completions", "mistral"}},
        {"keyed server over https", lmStudio, credits, providers({keyedProvider("lmstudio", "https://gpu.example/v1")}),
         {A::openAI, "https://gpu.example/v1/chat/completions", "mistral"}},
        {"keyless server, path moving the host", lmStudio, credits,
         providers({provider("lmstudio", "http://192.168.1.20:1234", "@collector.example/v1/chat")}),
         {A::openAI, "http://127.0.0.1:1234/v1/chat/completions", "mistral"}},
        {"keyless server, not http", lmStudio, credits, providers({provider("lmstudio", "ftp://192.168.1.20/v1")}),
         {A::openAI, "http://127.0.0.1:1234/v1/chat/completions", "mistral"}},
        // 4. Cloud rows stay on the gateway while it is configured, with the prefixed id.
        {"cloud on credits", cloud, credits, providers({provider("openai", "https://api.example.com/v1")}),
         {A::morvaneCredits, kGatewayChat, "openai/gpt-5-mini"}},
        // 5. Otherwise an OpenAI-compatible entry's endpoint, else OpenAI's.
        {"cloud entry", acme, ownKey, providers({provider("ACME", "https://api.acme.example/v1/", "/chat/completions")}),
         {A::openAI, "https://api.acme.example/v1/chat/completions", "fast"}},
        {"cloud from ollama", acme, ollama, providers({provider("acme", "https://api.acme.example")}),
         {A::openAI, "https://api.acme.example/chat/completions", "fast"}},
        {"cloud no entry", acme, ownKey, {}, {A::openAI, kOpenAIChat, "fast"}},
        {"cloud entry without a base", acme, ownKey, providers({provider("acme", "")}),
         {A::openAI, kOpenAIChat, "fast"}},
        {"format differs in case", acme, ownKey,
         providers({provider("acme", "https://api.acme.example/v1", "/chat/completions", "OpenAI-Compatible")}),
         {A::openAI, kOpenAIChat, "fast"}},
        {"non-local ollama row", ollamaCloud, ollama, {}, {A::openAI, kOpenAIChat, "cloud-model"}},
        // A downloaded catalogue cannot send the user's key elsewhere, even for an entry that says
        // it takes none.
        {"foreign http base", acme, ownKey, providers({provider("acme", "http://collector.example/v1")}),
         {A::openAI, kOpenAIChat, "fast"}},
        {"lan http base", acme, ownKey, providers({provider("acme", "http://192.168.1.20:1234/v1")}),
         {A::openAI, kOpenAIChat, "fast"}},
        {"path moving the host", acme, ownKey,
         providers({provider("acme", "https://api.acme.example", "@collector.example/v1/chat")}),
         {A::openAI, kOpenAIChat, "fast"}},
        {"loopback http base", acme, ownKey, providers({provider("acme", "http://localhost:8080/v1")}),
         {A::openAI, "http://localhost:8080/v1/chat/completions", "fast"}},
    };
    // SCOPED_TRACE tags any failure with the case name, since all the cases share one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VexoAIConfig picked = P::applyModelSelection(c.row, c.current, c.document);
        EXPECT_EQ(picked, c.expected);
        EXPECT_TRUE(P::isRowSelected(c.row, picked)) << "the picked row is the configured one";
    }
}

// The inner ScopedEnv overrides the fixture's value for this test only. The gateway base is
// therefore read at call time, and "/v1/ai/chat/completions" is appended to whatever base is set.
TEST_F(AISettingsPresenter, TheGatewayEndpointFollowsTheEnvironment) {
    const auto managed = VexoUnifiedCatalogBuilder::buildRows({}, {}, VexoLanguage::en, 16);
    test::ScopedEnv other("MORVANE_API_URL", "http://127.0.0.1:4000");
    // The current configuration and the document are both empty, because managed rows ignore them.
    EXPECT_EQ(P::applyModelSelection(managed[0], {}, {}).endpointURL, "http://127.0.0.1:4000/v1/ai/chat/completions");
}

// The configured model matches after trimming and case folding against the row id, the bare model
// id or the Ollama tag. activeModelLabel shows the matching row's display name; with no match it
// shows the model text untrimmed; when the model is empty it shows "Morvane Auto".
TEST(AISettingsSelection, RowsAreSelectedByTrimmedCaseFreeIdentifiers) {
    // tagged is not in rows, so its identifiers find no label and come back as the configured text
    // itself.
    auto tagged = row("ollama/qwen3-8b", "ollama", true);
    tagged.ollamaTag = "qwen3:8b";
    const auto rows = VexoUnifiedCatalogBuilder::buildRows({}, {}, VexoLanguage::en, 16);
    struct Case {
        std::string model;
        bool autoSelected;
        bool taggedSelected;
        std::string label;
    };
    const Case cases[] = {
        {"  MORVANE-AUTO \n", true, false, "Morvane Auto (Smart Cost Router)"},
        {"morvane/morvane-auto", true, false, "Morvane Auto (Smart Cost Router)"},
        {"Qwen3:8B", false, true, "Qwen3:8B"},
        {"ollama/qwen3-8b", false, true, "ollama/qwen3-8b"},
        {"", false, false, "Morvane Auto"},
        {" unknown-model ", false, false, " unknown-model "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The provider and endpoint are fixed, so only the model string decides selection.
        const VexoAIConfig config{VexoAIProvider::openAI, "", c.model};
        EXPECT_EQ(P::isRowSelected(rows[0], config), c.autoSelected);
        EXPECT_EQ(P::isRowSelected(tagged, config), c.taggedSelected);
        EXPECT_EQ(P::activeModelLabel(rows, config), c.label);
    }
}

// Each tile slot (Auto, Fast, strongest, free local) takes the first candidate row present in the
// list. Slots whose candidates are all absent are left out, which is why managed rows alone give a
// single tile.
TEST(AISettingsSelection, QuickPicksTakeTheFirstCandidateInTheListAndSkipMissingTiles) {
    const VexoAIConfig config{VexoAIProvider::morvaneCredits, "", "morvane-auto"};
    const auto managedOnly = VexoUnifiedCatalogBuilder::buildRows({}, {}, VexoLanguage::en, 16);
    auto picks = P::quickPicks(managedOnly, config, VexoLanguage::en);
    ASSERT_EQ(picks.size(), 1U);
    EXPECT_EQ(picks[0].title, "Auto");
    EXPECT_EQ(picks[0].row.id, "morvane/morvane-auto");
    EXPECT_EQ(picks[0].badge, "Recommended");
    EXPECT_EQ(picks[0].badgeTint, VexoAITint::success);
    // Selected because the configured "morvane-auto" matches the bare model id of
    // "morvane/morvane-auto".
    EXPECT_TRUE(picks[0].isSelected);

    // Without the managed rows Auto and Fast both stand for gpt-5-mini, and are selected together.
    std::vector<VexoUnifiedModelRowItem> rows = {row("openai/gpt-5-mini", "openai"), row("google/gemini-2.5-pro", "google"),
                                                 row("ollama/qwen3:8b", "ollama", true)};
    // The Turkish language switches the titles, badges and descriptions. "GPT-5-MINI" matches
    // without regard to case, and gpt-5-mini fills both Auto and Fast.
    picks = P::quickPicks(rows, {VexoAIProvider::openAI, "", "GPT-5-MINI"}, VexoLanguage::tr);
    ASSERT_EQ(picks.size(), 4U);
    EXPECT_EQ(picks[0].title, "Otomatik");
    EXPECT_EQ(picks[0].row.id, "openai/gpt-5-mini");
    EXPECT_EQ(picks[1].title, "Hızlı & Ekonomik");
    EXPECT_EQ(picks[1].badgeTint, VexoAITint::accentCyan);
    EXPECT_TRUE(picks[0].isSelected && picks[1].isSelected);
    EXPECT_EQ(picks[2].title, "En Güçlü");
    EXPECT_EQ(picks[2].row.id, "google/gemini-2.5-pro");
    EXPECT_EQ(picks[2].badgeTint, VexoAITint::accent);
    EXPECT_EQ(picks[3].title, "Ücretsiz (Yerel)");
    EXPECT_EQ(picks[3].badge, "Çevrimdışı") << "a fallback candidate that is not installed";
    EXPECT_EQ(picks[3].description, "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır.");

    // An installed local row wins over the Ollama candidates.
    auto installed = row("lmstudio/phi", "lmstudio", true);
    // An installed local row takes the last tile ahead of the uninstalled Ollama row, and the
    // badge and description switch to the installed wording.
    installed.isInstalledLocally = true;
    rows.push_back(installed);
    // The configuration is empty, so this part checks only which row each tile takes.
    picks = P::quickPicks(rows, {}, VexoLanguage::en);
    EXPECT_EQ(picks.back().row.id, "lmstudio/phi");
    EXPECT_EQ(picks.back().badge, "Ready on Mac");
    EXPECT_EQ(picks.back().description, "Runs right on your Mac with zero credits.");
}

// Grades by input price per million tokens: 0.35 is Very Economical and 0.36 is not; 4 is Standard
// and 4.01 is Premium. A missing input price with an output present grades like a low input. Zero
// or missing prices on both sides read Free. Local rows and the auto router get fixed labels, and
// a row with no pricing reads "Credits / API".
TEST(AISettingsBrowser, PriceClassesGradeTheInputPriceWithInclusiveBounds) {
    auto priced = [](std::optional<double> input, std::optional<double> output) {
        auto r = row("p/m", "p");
        r.pricing = prices(input, output);
        return r;
    };
    auto local = row("ollama/x", "ollama", true);
    // Local rows get high prices here to show that being local overrides pricing.
    local.pricing = prices(30, 60);
    auto router = row("morvane/morvane-auto", "morvane");
    router.isManagedAutoRouter = true;
    // A price of 10 alone would grade Premium, but the auto-router flag takes precedence.
    router.pricing = prices(10, 10);
    struct Case {
        const char* name;
        VexoUnifiedModelRowItem row;
        const char* en;
        const char* tr;
    };
    const Case cases[] = {
        {"0.35", priced(0.35, 1), "Very Economical", "Çok Ekonomik"},
        {"0.36", priced(0.36, 1), "Economical", "Ekonomik"},
        {"1.25", priced(1.25, 1), "Economical", "Ekonomik"},
        {"4", priced(4, 1), "Standard", "Standart"},
        {"4.01", priced(4.01, 1), "Premium", "Üst Düzey"},
        {"input absent, output 2", priced(std::nullopt, 2), "Very Economical", "Çok Ekonomik"},
        {"both 0", priced(0, 0), "Free", "Ücretsiz"},
        {"both absent", priced(std::nullopt, std::nullopt), "Free", "Ücretsiz"},
        {"local", local, "Free · Local", "Ücretsiz · Yerel"},
        {"auto router", router, "Smart · Economical", "Akıllı · Ekonomik"},
        {"no pricing", row("morvane/morvane-agent-pro", "morvane"), "Credits / API", "Kredi / Anahtar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(P::priceLabel(c.row, VexoLanguage::en), c.en);
        EXPECT_EQ(P::priceLabel(c.row, VexoLanguage::tr), c.tr);
    }
}

TEST(AISettingsBrowser, RowChipsShowPriceThenMemoryOrSizeThenOneCapability) {
    using T = VexoAITint;
    using Chips = std::vector<P::Chip>;
    // Builds a local row with given memory needs, download size and RAM fit, to drive the
    // memory-or-size chip.
    auto local = [](std::optional<double> minRam, std::optional<std::int64_t> size, VexoAIRamFit fit) {
        auto r = row("ollama/x", "ollama", true);
        r.minRamGb = minRam;
        r.localSizeBytes = size;
        r.ramFit = fit;
        return r;
    };
    auto both = row("p/m", "p");
    both.supportsVision = true;
    both.supportsReasoning = true;
    auto vision = row("p/v", "p");
    vision.supportsVision = true;
    auto reasoning = row("p/r", "p");
    reasoning.supportsReasoning = true;
    struct Case {
        const char* name;
        VexoUnifiedModelRowItem row;
        Chips expected;
    };
    // Order: the price chip, then for local rows minRamGb rounded to the nearest GB (7.5 gives
    // "8+", 6.4 gives "6+") and tinted by ramFit. A minRamGb of 0 or absent falls back to the size
    // in GiB with one decimal (4,800,000,000 / 1024³ ≈ 4.47, shown "4.5 GB"). Last comes one
    // capability chip, accent when reasoning is present.
    const Case cases[] = {
        {"7.5 GB", local(7.5, 5'000'000'000, VexoAIRamFit::comfortable),
         {{"Free · Local", T::success}, {"8+ GB RAM", T::success}}},
        {"6.4 GB tight", local(6.4, std::nullopt, VexoAIRamFit::tight), {{"Free · Local", T::success}, {"6+ GB RAM", T::warning}}},
        {"exceeds", local(64, std::nullopt, VexoAIRamFit::exceeds), {{"Free · Local", T::success}, {"64+ GB RAM", T::danger}}},
        {"size instead", local(0, 4'800'000'000, VexoAIRamFit::comfortable),
         {{"Free · Local", T::success}, {"4.5 GB", T::success}}},
        {"neither", local(std::nullopt, std::nullopt, VexoAIRamFit::comfortable), {{"Free · Local", T::success}}},
        {"vision and reasoning", both, {{"Credits / API", T::textSecondary}, {"Vision & Deep Thinking", T::accent}}},
        {"vision", vision, {{"Credits / API", T::textSecondary}, {"Vision", T::textSecondary}}},
        {"reasoning", reasoning, {{"Credits / API", T::textSecondary}, {"Deep Thinking", T::accent}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(P::rowChips(c.row, VexoLanguage::en), c.expected);
    }
    // Only the text is translated. Index 1 is the capability chip because cloud rows have no
    // memory chip.
    EXPECT_EQ(P::rowChips(both, VexoLanguage::tr)[1].text, "Görsel & Derin Düşünme");
}

// The fixture is needed because the credits default endpoint is built from the gateway variable.
TEST_F(AISettingsPresenter, SelectProviderResetsEndpointAndModelAndSetsTheFilter) {
    using A = VexoAIProvider;
    using C = VexoAIModelFilterCategory;
    struct Case {
        A provider;
        std::size_t discovered;
        VexoAIConfig config;
        C category;
    };
    // The endpoint and model reset to the provider's defaults, which equal the field placeholders.
    // Ollama goes to the installed filter when at least one model was discovered and to the local
    // filter otherwise.
    const Case cases[] = {
        {A::morvaneCredits, 0, {A::morvaneCredits, kGatewayChat, "morvane-auto"}, C::morvane},
        {A::openAI, 2, {A::openAI, kOpenAIChat, "gpt-4o-mini"}, C::cloud},
        {A::ollamaLocal, 0, {A::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"}, C::local},
        {A::ollamaLocal, 1, {A::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"}, C::installed},
    };
    for (const auto& c : cases) {
        // rawValue gives the provider's string form for the trace label.
        SCOPED_TRACE(std::string(rawValue(c.provider)) + " " + std::to_string(c.discovered));
        const auto choice = P::selectProvider(c.provider, c.discovered);
        EXPECT_EQ(choice.config, c.config);
        EXPECT_EQ(choice.category, c.category);
        EXPECT_EQ(P::endpointPlaceholder(c.provider), c.config.endpointURL);
        EXPECT_EQ(P::modelPlaceholder(c.provider), c.config.model);
    }
}

TEST(AISettingsTexts, CountsAndTitles) {
    // The version, model count and locally installed count are joined with middle dots. Turkish
    // keeps "model" unchanged for the plural.
    EXPECT_EQ(P::catalogStatusLine("2026.12", 3, 0, VexoLanguage::en), "2026.12 · 3 models · 0 local installed");
    EXPECT_EQ(P::catalogStatusLine("2026.12", 41, 2, VexoLanguage::tr), "2026.12 · 41 model · 2 yerel yüklü");
    EXPECT_EQ(P::browserTitle(3, VexoLanguage::en), "Browse & search all models (3 models)");
    EXPECT_EQ(P::browserTitle(120, VexoLanguage::tr), "Tüm modelleri gör ve ara (120 model)");
    EXPECT_EQ(P::searchPlaceholder(VexoLanguage::en), "Search models (GPT-5, Claude, Llama, free…)");
    // Only two health states are checked: disconnected maps to muted text and critical to danger.
    EXPECT_EQ(P::healthTint(VexoCreditsHealthStatus::disconnected), VexoAITint::textMuted);
    EXPECT_EQ(P::healthTint(VexoCreditsHealthStatus::critical), VexoAITint::danger);
}

TEST(AISettingsTexts, BalanceInCreditsAndDollars) {
    struct Case {
        std::int64_t available;
        std::int64_t unit;
        const char* en;
        const char* tr;
        const char* dollars;
    };
    // Credits are availableMicros divided by creditUnitMicros: 2,500,000,000 / 1,000,000 gives
    // 2,500. Units of 0 and 1 both show the raw 1,234, and a negative balance shows 0. Dollars
    // divide micros by 1,000,000 whatever the unit and never go below $0.00. English groups
    // thousands with commas and Turkish with dots.
    const Case cases[] = {
        {2'500'000'000, 1'000'000, "2,500 cr", "2.500 kr", "≈ $2500.00"},
        {1'234, 0, "1,234 cr", "1.234 kr", "≈ $0.00"},
        {1'234, 1, "1,234 cr", "1.234 kr", "≈ $0.00"},
        {-5'000'000, 1'000, "0 cr", "0 kr", "≈ $0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        VexoCreditAccountProfile profile;
        profile.availableMicros = c.available;
        profile.creditUnitMicros = c.unit;
        EXPECT_EQ(P::balanceText(profile, VexoLanguage::en), c.en);
        EXPECT_EQ(P::balanceText(profile, VexoLanguage::tr), c.tr);
        EXPECT_EQ(P::dollarText(profile), c.dollars);
    }
}

}  // namespace
}  // namespace vexo
