// The AI settings card in its states, over stores on stub servers (the catalogue download, the
// local Ollama and LM Studio servers and the credits gateway are all on 127.0.0.1): an empty
// catalogue, the built-in one, local models discovered, the browser filtered and searched, the
// browser scrolled through a long catalogue, the own key saved, the advanced settings, and a
// signed-in account.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "Support/AISettingsStores.hpp"
#include "Support/SyntheticModelCatalogue.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelBrowserSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

// The picture is 640 + 2·16 = 672 px wide.
constexpr int kCardWidth = 640;
constexpr int kCardMargin = 16;

// The reply from the stub Ollama tag listing: three models with their sizes. It is served only in
// scenes with local models.
constexpr const char* kOllamaTags =
    R"({"models":[{"name":"llama3.2:latest","size":2019393189},{"name":"qwen3:8b","size":5225388164},)"
    R"({"name":"deepseek-r1:14b","size":8988112040}]})";
constexpr const char* kLMStudioModels = R"({"data":[{"id":"mistral-7b-instruct-v0.3"}]})";
// The profile reply for the signed-in scenes. Amounts are in micros with a credit unit of 1 000
// 000, so the balance of 2 500 000 000 is 2500 credits.
constexpr const char* kProfile =
    R"({"user_id":"u1","email":"deniz@example.com","name":"Deniz","balance_micros":2500000000,)"
    R"("held_micros":0,"available_micros":2500000000,"credit_unit_micros":1000000,"low_balance":false,)"
    R"("portal_url":"https://account.morvane.invalid","current_app_budget":{"app":"VexoKesra",)"
    R"("daily_limit_credits":200,"monthly_limit_credits":3000,"spent_today_credits":46,)"
    R"("spent_month_credits":1210,"near_limit":false,"exceeded":false}})";

// Each flag sets up part of the stub servers before the card is built. prepare changes the card's
// UI state before its first refresh.
struct Scene {
    bool emptyCatalogue = false;
    bool builtInCatalogue = false;
    /// A downloaded catalogue of this many made-up models (0: none).
    std::size_t syntheticModels = 0;
    bool localModels = false;
    bool signedIn = false;
    bool hasSavedKey = false;
    /// The gateway fails the profile request, so the account shows its last error.
    bool gatewayFails = false;
    // The default configuration uses the credits provider with an empty second field.
    VexoAIConfig config{VexoAIProvider::morvaneCredits, "", "morvane-auto"};
    std::function<void(VexoAIUnifiedSettingsCard&)> prepare{};
    /// Runs once the card is laid out on screen (scrolling needs its real size).
    std::function<void(VexoAIUnifiedSettingsCard&)> whenShown{};
};

// The order matters. Stores and stub routes are set up first, the catalogue is refreshed and the
// credits profile loaded, and only then is the card built, so its first refresh already sees that
// data.
QImage render(const Scene& scene, VexoLanguage language) {
    test::AISettingsStores stores(scene.emptyCatalogue);
    if (scene.localModels) {
        stores.serveOllama(kOllamaTags);
        stores.serveLMStudio(kLMStudioModels);
    }
    if (scene.syntheticModels > 0) {
        stores.serveCatalogue(
            JSONCoder<VexoAIModelCatalogDocument>::encode(test::syntheticModelCatalogue(scene.syntheticModels)).dump());
    }
    // The catalogue is refreshed only when some source exists. The empty-catalogue scene is left
    // unrefreshed.
    if (scene.builtInCatalogue || scene.localModels || scene.syntheticModels > 0) stores.refreshCatalogue();
    if (scene.signedIn || scene.gatewayFails) {
        stores.gateway.route("GET", "/v1/me", scene.gatewayFails
                                                  ? test::StubResponse::text(503, "The gateway is down for maintenance.")
                                                  : test::StubResponse::json(200, kProfile));
        stores.gateway.route("GET", "/v1/ai/models", test::StubResponse::json(200, R"({"providers":[]})"));
        // A token is saved first so the credits refresh asks for the profile. pumpUntil then runs
        // events until the refresh callback sets done.
        stores.manager->saveToken("shot-token");
        bool done = false;
        stores.creditsStore.refresh([&done] { done = true; });
        stores.pumpUntil([&done] { return done; });
    }
    // A local copy that the card's binding reads and writes by reference. It outlives the card,
    // which dies with ground at the end of this function.
    VexoAIConfig config = scene.config;
    VexoGroundBackground ground(VexoProductPalette::deepEmerald);
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    // The other callbacks do nothing, and the accent colour is fixed, so the pictures depend only
    // on the scene and the language.
    auto* card = new VexoAIUnifiedSettingsCard(
        VexoAIConfigBinding{[&config] { return config; }, [&config](const VexoAIConfig& c) { config = c; }},
        scene.hasSavedKey, [](const std::string&) {}, [] {}, [] {}, QColor(169, 139, 255), language,
        stores.creditsStore, stores.catalogStore);
    layout->addWidget(card);
    if (scene.prepare) scene.prepare(*card);
    // Refreshes once before layout, then again after events at the real width, so the content
    // reflects the laid-out size.
    card->refreshNow();
    ground.resize(kCardWidth + 2 * kCardMargin, 400);
    QCoreApplication::processEvents();
    card->refreshNow();
    // The height the layout needs at 672 px wide; the grab uses this height.
    const int height = layout->totalHeightForWidth(kCardWidth + 2 * kCardMargin);
    if (scene.whenShown) {
        // Only scenes that scroll are shown on screen at their full height, because scrolling
        // needs the widgets' real geometry.
        ground.resize(kCardWidth + 2 * kCardMargin, height);
        ground.show();
        QCoreApplication::processEvents();
        scene.whenShown(*card);
        QCoreApplication::processEvents();
    }
    return grabWidget(ground, QSize(kCardWidth + 2 * kCardMargin, height));
}

// Adds one shot for each scene in each language from shotLanguages, named
// "ai-settings/<scene>-<language suffix>". The lambda takes its own copy of the scene, so render
// can run after this table is gone.
const ShotGroup aiSettingsShots([](ShotList& shots) {
    struct Named {
        const char* name;
        Scene scene;
    };
    const Named scenes[] = {
        {"card-empty", {.emptyCatalogue = true}},
        {"card-builtin", {.builtInCatalogue = true,
                          .prepare = [](VexoAIUnifiedSettingsCard& card) { card.uiState().setShowAllModels(true); }}},
        {"card-local", {.localModels = true,
                        .config = {VexoAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "qwen3:8b"},
                        .prepare = [](VexoAIUnifiedSettingsCard& card) {
                            card.uiState().setShowAllModels(true);
                            card.uiState().setSelectedCategory(VexoAIModelFilterCategory::installed);
                        }}},
        {"browser-search", {.builtInCatalogue = true,
                            .config = {VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-5-mini"},
                            .prepare = [](VexoAIUnifiedSettingsCard& card) {
                                card.uiState().setShowAllModels(true);
                                card.uiState().setSelectedCategory(VexoAIModelFilterCategory::cloud);
                                card.uiState().setSearchQuery("gpt");
                            }}},
        {"browser-scrolled", {.syntheticModels = 60,
                              .config = {VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions",
                                         "claude-4-Pro-25"},
                              .prepare = [](VexoAIUnifiedSettingsCard& card) { card.uiState().setShowAllModels(true); },
                              .whenShown = [](VexoAIUnifiedSettingsCard& card) {
                                  auto* bar = card.browserSection()->list()->verticalScrollBar();
                                  // Scrolls the model list to half of its maximum, which shows
                                  // rows from the middle of the 60-model catalogue.
                                  bar->setValue(bar->maximum() / 2);
                              }}},
        {"own-key-saved", {.hasSavedKey = true,
                           .config = {VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini"},
                           .prepare = [](VexoAIUnifiedSettingsCard& card) {
                               card.uiState().setShowOwnKeySection(true);
                               // The feedback text comes from the card's own English or Turkish
                               // string, so it matches the shot's language.
                               card.uiState().setAPIKeyFeedback(
                                   card.t("API key saved.", "API anahtarı kaydedildi.").toStdString());
                           }}},
        {"advanced", {.localModels = true,
                      .config = {VexoAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", ""},
                      .prepare = [](VexoAIUnifiedSettingsCard& card) {
                          card.uiState().setShowOwnKeySection(true);
                          card.uiState().setShowAdvancedSettings(true);
                      }}},
        {"gateway-error", {.gatewayFails = true}},
        {"signed-in", {.signedIn = true,
                       .prepare = [](VexoAIUnifiedSettingsCard& card) { card.uiState().setShowBudgetEditor(true); }}},
    };
    for (const auto& named : scenes) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add(std::string("ai-settings/") + named.name + "-" + languageSuffix(language),
                      [scene = named.scene, language] { return render(scene, language); });
        }
    }
});

}  // namespace
