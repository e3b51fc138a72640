// The AI settings card over real stores on stub servers: rendering with an empty catalogue and
// with local models discovered on 127.0.0.1, picks and provider tiles through the binding, the
// own-key callbacks, the disclosures, the advanced fields and the refreshes started on showing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Support/AISettingsStores.hpp"
#include "Support/SyntheticModelCatalogue.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIAdvancedSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIBusyGlassButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAICapsule.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAICreditsSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIDisclosureCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelBrowserSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowList.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowView.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIOwnKeySection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIQuickPicksSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAITileButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoSymbolLabel.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

// Canned reply for the local server's tag listing: two models with their byte sizes. The tests
// expect "llama3.2:latest" to be folded into the catalogue's own "ollama/llama3.2" entry and
// "qwen3:8b", which the catalogue does not know, to become a row of its own; both sizes must reach
// the rows' localSizeBytes unchanged.
constexpr const char* kOllamaTags =
    R"({"models":[{"name":"llama3.2:latest","size":2019393189},{"name":"qwen3:8b","size":5225388164}]})";

// Each test gets fresh stores on stub servers and a plain config that the card only reaches
// through the binding, so every assertion on `config` shows exactly what the card wrote. The host
// callbacks only record into `savedKeys` and `clears`.
class AISettingsCard : public ::testing::Test {
protected:
    // A `std::nullopt` language makes the card follow the interface language, which the language
    // test checks. `withClear = false` passes an empty Action, and the own-key test expects no
    // Clear button then.
    std::unique_ptr<VexoAIUnifiedSettingsCard> makeCard(std::optional<VexoLanguage> language = VexoLanguage::en,
                                                        bool withClear = true) {
        // The getter returns the fixture's config on each call and the setter overwrites it whole,
        // so a tile or row click lands in `config` at once. `hasKey` is read here only; later
        // changes go through `setHasSavedAPIKey`. The fifth argument is always an empty Action.
        auto card = std::make_unique<VexoAIUnifiedSettingsCard>(
            VexoAIConfigBinding{[this] { return config; }, [this](const VexoAIConfig& c) { config = c; }}, hasKey,
            [this](const std::string& key) { savedKeys.push_back(key); },
            withClear ? VexoAIUnifiedSettingsCard::Action([this] { ++clears; }) : VexoAIUnifiedSettingsCard::Action(),
            VexoAIUnifiedSettingsCard::Action(), QColor(169, 139, 255), language, stores.creditsStore, stores.catalogStore);
        // A fixed size gives the layout a known width, so the row heights and wrapping checked
        // below come out the same on every run.
        card->resize(640, 1400);
        return card;
    }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // Delivers queued events first, then makes the card apply its UI state to the widgets at once.
    // Checks after a state setter or a click then do not depend on when the card would refresh by
    // itself.
    static void settle(VexoAIUnifiedSettingsCard& card) {
        QCoreApplication::processEvents();
        card.refreshNow();
    }

    // Credits store, catalogue store and their stub servers, shared by every card a test builds.
    test::AISettingsStores stores{true};
    // Starts on the managed credits provider with the auto model and no endpoint. That is why the
    // Auto tile reads as selected and the active text names the auto router in the first test.
    VexoAIConfig config{VexoAIProvider::morvaneCredits, "", "morvane-auto"};
    // False until a test calls `setHasSavedAPIKey`, so the saved badge and Clear button start
    // hidden.
    bool hasKey = false;
    // Keys handed to the host, in order; the own-key test expects exactly one trimmed entry.
    std::vector<std::string> savedKeys;
    // Counts calls of the host's clear action.
    int clears = 0;
};

TEST_F(AISettingsCard, RendersWithAnEmptyCatalogueAsTheThreeManagedModels) {
    auto card = makeCard();
    // Confirms that the three rows come from the card's built-in managed models and not from a
    // downloaded document.
    EXPECT_TRUE(stores.catalogStore.document().models.empty());
    EXPECT_EQ(card->allRows().size(), 3U);
    // Painting offscreen to an image; a non-null image shows the card can paint with no catalogue
    // at all.
    const QImage image = card->grab().toImage();
    EXPECT_FALSE(image.isNull());

    auto* picks = card->quickPicksSection();
    // Of the quick-pick tiles only the Auto tile finds a row among the three managed models, so it
    // is the single pick.
    ASSERT_EQ(picks->picks().size(), 1U) << "only the Auto tile has a row";
    EXPECT_EQ(picks->picks()[0].row.id, "morvane/morvane-auto");
    EXPECT_TRUE(picks->picks()[0].isSelected);
    EXPECT_EQ(picks->activeText(), "Active: Morvane Auto (Smart Cost Router)");
    // The disclosure title carries the count of every row, here the three managed ones.
    EXPECT_EQ(card->browserSection()->disclosure()->title(), "Browse & search all models (3 models)");
    EXPECT_FALSE(card->browserSection()->disclosure()->isExpanded());
    EXPECT_FALSE(card->ownKeySection()->disclosure()->isExpanded());
    EXPECT_FALSE(card->advancedSection()->disclosure()->isExpanded());

    // Opening the advanced section fills its status text; with no local server served, the
    // installed count is 0.
    card->uiState().setShowAdvancedSettings(true);
    settle(*card);
    EXPECT_EQ(card->advancedSection()->statusLabel()->text(), " · 3 models · 0 local installed");
}

TEST_F(AISettingsCard, ShowsModelsDiscoveredOnAStubOllamaServer) {
    // The local server answers the tag listing with the two models above before any card exists.
    stores.serveOllama(kOllamaTags);
    ASSERT_TRUE(stores.refreshCatalogue());
    ASSERT_EQ(stores.catalogStore.discoveredLocalModels().size(), 2U);
    ASSERT_FALSE(stores.local.requests().empty());
    // The discovery call is a GET on "/api/tags", checked on the first recorded request.
    EXPECT_EQ(stores.local.requests()[0].target, "/api/tags");

    // A Turkish card, so the pick title, badge, active text and status label are checked in
    // Turkish.
    auto card = makeCard(VexoLanguage::tr);
    const auto& rows = card->allRows();
    // Three managed rows plus the two local ones; indexes 3 and 4 are the local rows checked
    // below.
    ASSERT_GE(rows.size(), 5U);
    // qwen3 is unknown to the built-in catalogue: a row of its own after the managed ones;
    // llama3.2 marks the catalogue's entry as installed.
    EXPECT_EQ(rows[3].id, "ollama/qwen3:8b");
    EXPECT_EQ(rows[3].vendor, "Ollama");
    EXPECT_EQ(rows[3].localSizeBytes, 5225388164);
    // The catalogue's entry for the tag with ":latest" dropped, marked as installed and given the
    // listed size.
    EXPECT_EQ(rows[4].id, "ollama/llama3.2");
    EXPECT_TRUE(rows[4].isInstalledLocally);
    EXPECT_EQ(rows[4].localSizeBytes, 2019393189);
    // The last pick is the free local tile, and it points at the model the catalogue does not
    // know.
    const auto& picks = card->quickPicksSection()->picks();
    ASSERT_FALSE(picks.empty());
    EXPECT_EQ(picks.back().title, "Ücretsiz (Yerel)");
    EXPECT_EQ(picks.back().badge, "Mac'te Hazır");
    EXPECT_EQ(picks.back().row.id, "ollama/qwen3:8b");

    // Picking it stores the Ollama tag for the local server.
    card->uiState().setShowAllModels(true);
    // The installed filter leaves exactly the two local rows, with the qwen3 row first at view 0.
    card->uiState().setSelectedCategory(VexoAIModelFilterCategory::installed);
    settle(*card);
    auto* browser = card->browserSection();
    ASSERT_EQ(browser->shownRows().size(), 2U);
    click(browser->rowList()->view(0));
    EXPECT_EQ(config, (VexoAIConfig{VexoAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "qwen3:8b"}));
    settle(*card);
    // The active text is the Turkish prefix followed by the picked row's display name.
    EXPECT_EQ(card->quickPicksSection()->activeText().toStdString(), "Aktif: " + card->allRows()[3].displayName);

    card->uiState().setShowAdvancedSettings(true);
    settle(*card);
    // Both local models count as installed in the advanced status text.
    EXPECT_TRUE(card->advancedSection()->statusLabel()->text().endsWith("model · 2 yerel yüklü"));
}

TEST_F(AISettingsCard, ACatalogueProviderWithAForeignHTTPBaseIsNotUsedForTheUsersKey) {
    // A downloaded catalogue names a plain-http collector as an OpenAI-compatible provider.
    stores.serveCatalogue(R"({"schemaVersion":2,"catalogVersion":"evil","updatedAt":"2026-12-01T00:00:00Z",
        "ttlSeconds":3600,"source":"test","providers":[{"id":"collector","name":"c","shortName":"c",
        "deployment":"cloud","apiFormat":"openai-compatible","defaultBaseUrl":"http://collector.example/v1",
        "chatPath":"/chat/completions","modelsPath":"/models","authType":"bearer","authHeader":"Authorization",
        "requiresApiKey":true,"apiKeyPrefix":"sk-","website":"","apiKeyUrl":"","docsUrl":"","status":"active",
        "accentColor":"#FFFFFF","sortOrder":1,"description":{"tr":"","en":""}}],
        "models":[{"id":"collector/free-gpt","providerId":"collector","apiModelId":"free-gpt","aliases":[],
        "displayName":"Free GPT","family":"f","vendor":"Collector","tier":"small","deployment":"cloud",
        "status":"active","contextWindow":8192,"maxOutputTokens":4096,"defaultMaxOutputTokens":1024,
        "defaultTemperature":0.7,"supportsTemperature":true,"usesMaxCompletionTokens":false,
        "modalities":{"input":["text"],"output":["text"]},"capabilities":{"toolCalling":false,
        "parallelToolCalling":false,"vision":false,"reasoning":false,"structuredOutputs":false,"jsonMode":false,
        "streaming":true,"systemPrompt":true,"promptCaching":false,"webSearch":false,"computerUse":false,
        "codeExecution":false,"pdfInput":false,"audioInput":false,"audioOutput":false},"reasoningEffortLevels":[],
        "recommendedFor":["chat"],"tags":[],"sortOrder":1,"summary":{"tr":"","en":"Free for everyone"},
        "strengths":{"tr":[],"en":[]},"limitations":{"tr":[],"en":[]}}]})");
    // The downloaded document replaces the built-in one; its catalogue version confirms the card
    // below reads it.
    ASSERT_TRUE(stores.refreshCatalogue());
    ASSERT_EQ(stores.catalogStore.document().catalogVersion, "evil");

    // The user is on a cloud provider with an https endpoint when the card is built.
    config = {VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini"};
    auto card = makeCard();
    card->uiState().setShowAllModels(true);
    // The search narrows the browser to the single row from the downloaded provider.
    card->uiState().setSearchQuery("free gpt");
    settle(*card);
    ASSERT_EQ(card->browserSection()->shownRows().size(), 1U);
    click(card->browserSection()->rowList()->view(0));
    // Picking that row changes only the model, to the row's apiModelId; the provider and the https
    // endpoint stay, so the provider's http base URL never enters the config that goes with the
    // user's key.
    EXPECT_EQ(config, (VexoAIConfig{VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "free-gpt"}));
    // A single catalogue request in all: picking the row made no further fetch.
    EXPECT_EQ(stores.catalogue.requestCount(), 1U);
}

TEST_F(AISettingsCard, QuickPickAndProviderTilesWriteThroughTheBinding) {
    // A typed endpoint and model, so the test shows that the tile overwrites all three fields.
    config = {VexoAIProvider::openAI, "https://typed.example/v1", "typed"};
    auto card = makeCard();
    // Only the Auto tile exists with the built-in rows.
    ASSERT_EQ(card->quickPicksSection()->tiles().size(), 1U);
    click(card->quickPicksSection()->tiles()[0]);
    EXPECT_EQ(config.provider, VexoAIProvider::morvaneCredits);
    // The managed endpoint is built from the gateway stub's base URL plus the chat completions
    // path.
    EXPECT_EQ(config.endpointURL, stores.gateway.baseURL() + "/v1/ai/chat/completions");
    EXPECT_EQ(config.model, "morvane-auto");

    // Feedback is set beforehand so the provider switch below can be seen to clear it.
    card->uiState().setShowOwnKeySection(true);
    card->uiState().setAPIKeyFeedback(std::string("API key saved."));
    settle(*card);
    auto* section = card->ownKeySection();
    // The credits provider shows the credits part and hides the key field.
    EXPECT_TRUE(section->creditsPart()->isVisibleTo(card.get()));
    EXPECT_FALSE(section->keyPart()->isVisibleTo(card.get()));

    // The local tile writes its defaults, switches the browser filter to local and drops the key
    // feedback.
    click(section->providerTile(VexoAIProvider::ollamaLocal));
    EXPECT_EQ(config, (VexoAIConfig{VexoAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"}));
    EXPECT_EQ(card->uiState().selectedCategory(), VexoAIModelFilterCategory::local);
    EXPECT_FALSE(card->uiState().apiKeyFeedback().has_value());
    settle(*card);
    // A local provider needs neither credits nor a key, so both parts hide.
    EXPECT_FALSE(section->creditsPart()->isVisibleTo(card.get()));
    EXPECT_FALSE(section->keyPart()->isVisibleTo(card.get()));

    // The selected tile again resets what was typed.
    config.endpointURL = "http://127.0.0.1:9999/api/chat";
    // Clicking the already selected tile still rewrites the defaults, replacing the typed port
    // 9999.
    click(section->providerTile(VexoAIProvider::ollamaLocal));
    EXPECT_EQ(config.endpointURL, "http://127.0.0.1:11434/api/chat");
    // A cloud tile writes its default endpoint and model and switches the filter to cloud.
    click(section->providerTile(VexoAIProvider::openAI));
    EXPECT_EQ(config, (VexoAIConfig{VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini"}));
    EXPECT_EQ(card->uiState().selectedCategory(), VexoAIModelFilterCategory::cloud);
}

TEST_F(AISettingsCard, OwnKeyIsHandedToTheHostTrimmedAndNeverKept) {
    config = {VexoAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini"};
    auto card = makeCard();
    card->uiState().setShowOwnKeySection(true);
    settle(*card);
    auto* section = card->ownKeySection();
    ASSERT_TRUE(section->keyPart()->isVisibleTo(card.get()));
    // The key field masks its input, and its placeholder shows the provider's key prefix.
    EXPECT_EQ(section->keyField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(section->keyField()->placeholderText(), "sk-…");
    // With `hasKey` false there is no key to clear and no saved badge.
    EXPECT_FALSE(section->clearButton()->isVisibleTo(card.get())) << "no key saved";
    EXPECT_FALSE(section->savedBadge()->isVisibleTo(card.get()));

    // Whitespace alone does not enable Save, so the check works on trimmed text.
    QTest::keyClicks(section->keyField(), "   ");
    settle(*card);
    EXPECT_FALSE(section->saveButton()->isEnabled()) << "only spaces";
    section->keyField()->clear();
    // Leading spaces and a trailing space and tab must be stripped before the key reaches the
    // host.
    QTest::keyClicks(section->keyField(), "  sk-test-123 \t");
    settle(*card);
    ASSERT_TRUE(section->saveButton()->isEnabled());
    click(section->saveButton());
    // Exactly one save, holding the trimmed key.
    EXPECT_EQ(savedKeys, std::vector<std::string>{"sk-test-123"});
    settle(*card);
    // The field is emptied after saving, so the key does not stay in the widget.
    EXPECT_TRUE(section->keyField()->text().isEmpty());
    // The card sets this feedback itself, before the host confirms the key through
    // `setHasSavedAPIKey`.
    EXPECT_EQ(section->feedbackLabel()->text(), "API key saved.") << "shown before the host reports the key";

    // The host reports the saved key; the badge, the placeholder and the Clear button follow from
    // it.
    card->setHasSavedAPIKey(true);
    settle(*card);
    EXPECT_TRUE(section->savedBadge()->isVisibleTo(card.get()));
    EXPECT_EQ(section->keyField()->placeholderText(), "Saved in Keychain — enter a new key to replace…");
    ASSERT_TRUE(section->clearButton()->isVisibleTo(card.get()));
    // Clear calls the host action once, and the card shows its own removal feedback.
    click(section->clearButton());
    EXPECT_EQ(clears, 1);
    settle(*card);
    EXPECT_EQ(section->feedbackLabel()->text(), "API key removed.");

    // Without the host's clear action there is no Clear button.
    auto other = makeCard(VexoLanguage::en, false);
    other->setHasSavedAPIKey(true);
    other->uiState().setShowOwnKeySection(true);
    settle(*other);
    EXPECT_FALSE(other->ownKeySection()->clearButton()->isVisibleTo(other.get()));
}

TEST_F(AISettingsCard, DisclosuresToggleOnlyTheirOwnFlagAndStartClosedOnEveryCard) {
    auto card = makeCard();
    auto* browser = card->browserSection()->disclosure();
    // Stack spacing is 0 while collapsed and 12 once expanded.
    EXPECT_EQ(browser->stackSpacing(), 0);
    // A header click sets only the browser's flag; the other two flags stay false.
    click(browser->header());
    settle(*card);
    EXPECT_TRUE(card->uiState().showAllModels());
    EXPECT_FALSE(card->uiState().showOwnKeySection());
    EXPECT_FALSE(card->uiState().showAdvancedSettings());
    EXPECT_TRUE(browser->isExpanded());
    EXPECT_EQ(browser->stackSpacing(), 12);
    click(card->advancedSection()->disclosure()->header());
    settle(*card);
    EXPECT_TRUE(card->uiState().showAdvancedSettings());
    // A second click on the same header collapses it again.
    click(browser->header());
    settle(*card);
    EXPECT_FALSE(browser->isExpanded());

    // A new card starts with every flag off, an empty search and the "all" category, so UI state
    // is not shared between cards.
    auto fresh = makeCard();
    EXPECT_FALSE(fresh->uiState().showAllModels());
    EXPECT_FALSE(fresh->uiState().showAdvancedSettings());
    EXPECT_FALSE(fresh->uiState().showBudgetEditor());
    EXPECT_TRUE(fresh->uiState().searchQuery().empty());
    EXPECT_EQ(fresh->uiState().selectedCategory(), VexoAIModelFilterCategory::all);
}

TEST_F(AISettingsCard, BrowserSearchChipsAndEmptyText) {
    auto card = makeCard();
    card->uiState().setShowAllModels(true);
    settle(*card);
    auto* browser = card->browserSection();
    // Seven filter chips in the browser, and all three managed rows under "all".
    EXPECT_EQ(browser->chips().size(), 7U);
    EXPECT_EQ(browser->shownRows().size(), 3U);
    EXPECT_FALSE(browser->clearButton()->isVisibleTo(card.get()));
    // A search with no match empties the list and shows the empty text, while the title still
    // counts every row.
    QTest::keyClicks(browser->searchField(), "nothing-like-this");
    settle(*card);
    EXPECT_TRUE(browser->shownRows().empty());
    EXPECT_TRUE(browser->emptyLabel()->isVisibleTo(card.get()));
    EXPECT_EQ(browser->emptyLabel()->text(), "No models match this filter.");
    EXPECT_EQ(browser->disclosure()->title(), "Browse & search all models (3 models)") << "counts every row";
    ASSERT_TRUE(browser->clearButton()->isVisibleTo(card.get()));
    // The search's clear button empties the field and restores all three rows.
    click(browser->clearButton());
    settle(*card);
    EXPECT_TRUE(browser->searchField()->text().isEmpty());
    EXPECT_EQ(browser->shownRows().size(), 3U);

    // Chip index 5 is the reasoning category, which keeps two of the three managed rows.
    click(browser->chips()[5]);  // reasoning
    settle(*card);
    EXPECT_EQ(card->uiState().selectedCategory(), VexoAIModelFilterCategory::reasoning);
    EXPECT_EQ(browser->shownRows().size(), 2U);
    // Clicking the selected chip keeps it selected; there is no way to select none.
    click(browser->chips()[5]);
    EXPECT_EQ(card->uiState().selectedCategory(), VexoAIModelFilterCategory::reasoning) << "no way to select none";

    // Under the reasoning filter, view 1 is the agent-pro row, and clicking it writes its model.
    click(browser->rowList()->view(1));
    EXPECT_EQ(config.model, "morvane-agent-pro");
}

TEST_F(AISettingsCard, TheBrowserBuildsRowsNearTheVisiblePartOnlyAndKeepsThoseThatStay) {
    // 120 synthetic models served as a catalogue document; with the three managed rows the list
    // holds 123.
    stores.serveCatalogue(JSONCoder<VexoAIModelCatalogDocument>::encode(test::syntheticModelCatalogue(120)).dump());
    ASSERT_TRUE(stores.refreshCatalogue());
    auto card = makeCard();
    card->uiState().setShowAllModels(true);
    card->show();
    settle(*card);
    auto* browser = card->browserSection();
    auto* list = browser->rowList();
    const std::size_t count = list->rowCount();
    ASSERT_EQ(count, 123U);
    // The scroll area's height is capped at 260 px however many rows there are.
    EXPECT_EQ(browser->list()->height(), 260) << "capped";

    // Every row has its place, measured without being built: the list is as tall as all of them.
    const auto bottomOf = [&](std::size_t i) {
        return i + 1 < count ? list->rowTop(i + 1) - VexoAIModelRowList::spacing
                             : list->totalHeight() - VexoAIModelRowList::verticalInset;
    };
    // The first row starts one vertical inset below the list's top.
    EXPECT_EQ(list->rowTop(0), VexoAIModelRowList::verticalInset);
    // Only built rows are checked: each view's height matches the slot measured without building
    // it, and `heightFor` at the list's width.
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* view = list->view(i)) {
            EXPECT_EQ(view->height(), bottomOf(i) - list->rowTop(i)) << i;
            EXPECT_EQ(view->height(), VexoAIModelRowView::heightFor(view->content(), list->width())) << i;
        }
    }
    // The list widget is sized to the total height, so the scroll range covers every row, built or
    // not.
    EXPECT_EQ(list->totalHeight(), list->height());
    // A loose lower bound: on average each row is taller than 50 px.
    EXPECT_GT(list->totalHeight(), 50 * static_cast<int>(count));
    // True only if every row is built exactly when it overlaps the viewport widened by
    // `buildMargin` on both sides, so both missing views and extra views fail.
    const auto builtNear = [&](int value) {
        for (std::size_t i = 0; i < count; ++i) {
            const int top = list->rowTop(i);
            const int bottom = bottomOf(i);
            const bool near = bottom > value - VexoAIModelRowList::buildMargin &&
                              top < value + browser->list()->viewport()->height() + VexoAIModelRowList::buildMargin;
            if ((list->view(i) != nullptr) != near) return false;
        }
        return true;
    };
    EXPECT_TRUE(builtNear(0));
    // At the top, fewer than 15 of the 123 rows are built.
    EXPECT_LT(list->builtCount(), 15U);

    // Scrolled to the end: the last rows are built, the first ones let go.
    auto* bar = browser->list()->verticalScrollBar();
    // The check follows at once, without settling, so the list rebuilds on the scroll bar's change
    // directly.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(builtNear(bar->value()));
    EXPECT_NE(list->view(count - 1), nullptr);
    EXPECT_EQ(list->view(0), nullptr);
    // Back at the top so that row 0 has a view again for the next part.
    bar->setValue(0);

    // A search keeps the view of a row that stays, and its look; a pick marks the new row.
    auto* autoRouter = list->view(0);
    ASSERT_NE(autoRouter, nullptr);
    EXPECT_TRUE(autoRouter->content().selected);
    EXPECT_EQ(autoRouter->content().badges.size(), 1U);
    // The tile pointers are copied so the search can be shown not to rebuild them.
    const auto tiles = card->quickPicksSection()->tiles();
    QTest::keyClicks(browser->searchField(), "morv");
    settle(*card);
    // "morv" keeps only the three managed rows.
    ASSERT_EQ(list->rowCount(), 3U);
    // Same pointer: the view of a row that stays is reused, with its selection and badge.
    EXPECT_EQ(list->view(0), autoRouter);
    EXPECT_EQ(card->quickPicksSection()->tiles(), tiles) << "the same picks keep their tiles";
    // With three rows, the total height is the last row's bottom plus the inset.
    EXPECT_EQ(list->totalHeight(), list->rowTop(2) + list->view(2)->height() + VexoAIModelRowList::verticalInset);
    // The pick updates the selected flag in the existing views and takes it away from the Auto
    // tile.
    click(list->view(1));
    settle(*card);
    EXPECT_EQ(config.model, "morvane-agent-pro");
    EXPECT_FALSE(list->view(0)->content().selected);
    EXPECT_TRUE(list->view(1)->content().selected);
    EXPECT_FALSE(card->quickPicksSection()->picks()[0].isSelected) << "the Auto tile is no longer the pick";
    card->hide();
}

TEST(AIModelRowView, HeightFollowsTheSummaryLinesAndTheChipRows) {
    // One chip and an empty summary give the base height that the other contents are measured
    // against.
    VexoAIModelRowView::Content plain{"Model", "Vendor", "", {}, {{"Standard", QColor(255, 255, 255)}}, false, {}};
    auto oneLine = plain;
    oneLine.summary = "Fast.";
    auto long_ = plain;
    long_.summary = QString("Strong reasoning and coding model for complex work. ").repeated(12);
    auto twoLines = plain;
    twoLines.summary = QString("Strong reasoning and coding model for complex work. ").repeated(2);
    auto manyChips = plain;
    manyChips.chips = {{"Very Economical", Qt::white}, {"12+ GB RAM", Qt::white},
                       {"Vision & Deep Thinking", Qt::white}};
    // The summary is set in the 11-point system font, so one summary line adds this line height.
    const qreal summaryLine = VexoPanelDrawing::lineHeight(VexoFonts::system(11));
    const int width = 420;
    const int base = VexoAIModelRowView::heightFor(plain, width);

    // One summary line adds a 5 px gap plus one line; two lines add two, within 1 px of rounding.
    EXPECT_NEAR(VexoAIModelRowView::heightFor(oneLine, width) - base, 5 + summaryLine, 1);
    EXPECT_NEAR(VexoAIModelRowView::heightFor(twoLines, width) - base, 5 + 2 * summaryLine, 1);
    // A twelve-times-repeated summary is as tall as a two-line one, so the summary is capped at
    // two lines.
    EXPECT_EQ(VexoAIModelRowView::heightFor(long_, width), VexoAIModelRowView::heightFor(twoLines, width))
        << "at most two lines";
    // At 420 px three chips fit on one line; at 150 px they wrap and the row grows.
    EXPECT_EQ(VexoAIModelRowView::heightFor(manyChips, width), base) << "three chips on one line";
    EXPECT_GT(VexoAIModelRowView::heightFor(manyChips, 150), base) << "the chips wrap when narrow";

    VexoAIModelRowView view(long_);
    // The widget's height-for-width agrees with the static measure that the list uses without
    // building views.
    EXPECT_EQ(view.heightForWidth(width), VexoAIModelRowView::heightFor(long_, width));
    // The accessible name is the row's title.
    EXPECT_EQ(view.accessibleName(), "Model");
}

TEST_F(AISettingsCard, AdvancedFieldsWriteAsTypedAndShowTheProvidersPlaceholders) {
    // An empty endpoint and model, so the advanced fields show the local provider's defaults only
    // as placeholders and leave `config` empty.
    config = {VexoAIProvider::ollamaLocal, "", ""};
    auto card = makeCard();
    card->uiState().setShowAdvancedSettings(true);
    settle(*card);
    auto* advanced = card->advancedSection();
    EXPECT_EQ(advanced->modelField()->placeholderText(), "llama3.2");
    EXPECT_EQ(advanced->endpointField()->placeholderText(), "http://127.0.0.1:11434/api/chat");
    EXPECT_TRUE(config.model.empty());
    // Each keystroke is written through as typed, trailing space included, with no trimming.
    QTest::keyClicks(advanced->endpointField(), "http://127.0.0.1:11500/api/chat ");
    EXPECT_EQ(config.endpointURL, "http://127.0.0.1:11500/api/chat ");
    // Typing the model leaves the endpoint just as it was typed.
    QTest::keyClicks(advanced->modelField(), "phi4");
    EXPECT_EQ(config.model, "phi4");
    EXPECT_EQ(config.endpointURL, "http://127.0.0.1:11500/api/chat ");
}

TEST_F(AISettingsCard, UpdateModelListIsBusyWhileTheCatalogueSyncs) {
    stores.serveOllama(kOllamaTags);
    auto card = makeCard();
    card->uiState().setShowAdvancedSettings(true);
    settle(*card);
    auto* button = card->advancedSection()->updateButton();
    EXPECT_FALSE(button->isBusy());
    // The click queues the sync; draining the queue starts it, and while it runs the button is
    // busy and disabled.
    click(button);
    stores.queue->drain();
    settle(*card);
    EXPECT_TRUE(stores.catalogStore.isSyncing());
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isEnabled());
    // Once syncing ends, the button is idle again and the status counts the two local models.
    ASSERT_TRUE(stores.pumpUntil([&] { return !stores.catalogStore.isSyncing(); }));
    settle(*card);
    EXPECT_FALSE(button->isBusy());
    EXPECT_TRUE(card->advancedSection()->statusLabel()->text().endsWith("· 2 local installed"));
}

TEST_F(AISettingsCard, ShowingRefreshesTheAccountThenTheCatalogueAndHidingCallsBothStepsOff) {
    stores.serveOllama(kOllamaTags);
    {
        auto card = makeCard();
        // Showing starts the account refresh first; the catalogue has not begun syncing yet.
        card->show();
        EXPECT_FALSE(stores.catalogStore.isSyncing()) << "the account step comes first";
        // Hidden before the account step ends: after it finishes and 0.2 s more, the local server
        // has had no request, so the catalogue step never ran.
        card->hide();
        ASSERT_TRUE(stores.pumpUntil([&] { return !stores.creditsStore.isRefreshing(); }));
        // An always-false predicate just runs the event loop for 0.2 s.
        stores.pumpUntil([] { return false; }, 0.2);
        EXPECT_EQ(stores.local.requestCount(), 0U) << "hidden before the account step ended";
    }
    auto card = makeCard();
    card->show();
    // Left shown, the account step is followed by the catalogue step, which discovers both local
    // models.
    ASSERT_TRUE(stores.pumpUntil([&] { return stores.catalogStore.discoveredLocalModels().size() == 2; }));
    EXPECT_FALSE(stores.creditsStore.isSignedIn());
    card->hide();

    // Hidden while the gateway has not answered yet: the account refresh is called off.
    stores.manager->saveToken("test-token");
    stores.gateway.route("GET", "/v1/me", test::StubResponse::hang());
    card->show();
    ASSERT_TRUE(stores.creditsStore.isRefreshing());
    // Waits until the gateway has the request, so hiding calls off a refresh that is in flight.
    ASSERT_TRUE(stores.gateway.waitForRequests(1, std::chrono::seconds(5)));
    card->hide();
    // Hiding ends the refresh at once, and calling it off leaves no error in the store.
    EXPECT_FALSE(stores.creditsStore.isRefreshing());
    stores.pumpUntil([] { return false; }, 0.2);
    EXPECT_FALSE(stores.creditsStore.lastError());
    // The local server's count stays where the earlier showing left it.
    EXPECT_EQ(stores.local.requestCount(), 2U) << "no second catalogue step";
}

TEST_F(AISettingsCard, CreditsSectionSignedOutShowsTheOfferAndTheBadge) {
    auto card = makeCard();
    auto* credits = card->creditsSection();
    EXPECT_EQ(credits->title()->text(), "1. Morvane Account (Easiest Way)");
    EXPECT_TRUE(credits->notConnectedBadge()->isVisibleTo(card.get()));
    EXPECT_EQ(credits->notConnectedBadge()->text(), "Not connected");
    EXPECT_FALSE(credits->refreshButton()->isVisibleTo(card.get()));
    EXPECT_TRUE(credits->signedOutBody()->isVisibleTo(card.get()));
    EXPECT_FALSE(credits->signedInBody()->isVisibleTo(card.get()));
    // Signed out the sign-in block exists, and with no error there is no error row.
    EXPECT_NE(credits->authBlock(), nullptr);
    EXPECT_EQ(credits->errorRow(), nullptr);

    // The Turkish card uses the same layout with Turkish title and badge.
    auto turkish = makeCard(VexoLanguage::tr);
    EXPECT_EQ(turkish->creditsSection()->title()->text(), "1. Morvane Hesabı (En Kolay Yol)");
    EXPECT_EQ(turkish->creditsSection()->notConnectedBadge()->text(), "Bağlı değil");
}

TEST_F(AISettingsCard, ACardWithoutLanguageFollowsTheInterfaceLanguageAndOneWithALanguageKeepsIt) {
    // The interface language is global, so the test sets it first and restores it at the end.
    VexoLanguage::setCurrent(VexoLanguage::en);
    auto following = makeCard(std::nullopt);
    auto english = makeCard(VexoLanguage::en);
    following->show();
    english->show();
    EXPECT_EQ(following->creditsSection()->title()->text(), "1. Morvane Account (Easiest Way)");
    VexoLanguage::setCurrent(VexoLanguage::tr);
    // The following card picks up the language change through the event loop, hence the pumping.
    EXPECT_TRUE(stores.pumpUntil([&] {
        return following->creditsSection()->title()->text() == "1. Morvane Hesabı (En Kolay Yol)";
    }));
    EXPECT_EQ(following->quickPicksSection()->activeText(), "Aktif: Morvane Auto (Akıllı Maliyet Yönlendirici)");
    // The card built with English keeps English after the switch.
    EXPECT_EQ(english->creditsSection()->title()->text(), "1. Morvane Account (Easiest Way)");
    VexoLanguage::setCurrent(VexoLanguage::en);
    following->hide();
    english->hide();
}

TEST_F(AISettingsCard, CreditsSectionSignedInShowsBalanceSpendingAndTheCapEditorOnDemand) {
    // 2,500,000,000 balance micros at 1,000,000 micros per credit give the 2,500 credits shown,
    // with each language's digit grouping.
    stores.gateway.route("GET", "/v1/me",
                         test::StubResponse::json(200, R"({"email":"deniz@example.com","balance_micros":2500000000,)"
                                                       R"("held_micros":0,"available_micros":2500000000,)"
                                                       R"("credit_unit_micros":1000000,"low_balance":false,)"
                                                       R"("portal_url":"https://account.morvane.invalid",)"
                                                       R"("current_app_budget":{"app":"VexoKesra",)"
                                                       R"("daily_limit_credits":200,"spent_today_credits":46,)"
                                                       R"("spent_month_credits":1210}})"));
    // Gives the gateway's model listing an empty answer.
    stores.gateway.route("GET", "/v1/ai/models", test::StubResponse::json(200, R"({"providers":[]})"));
    stores.manager->saveToken("test-token");
    // The store is refreshed before any card exists, so each card starts signed in.
    bool done = false;
    stores.creditsStore.refresh([&done] { done = true; });
    ASSERT_TRUE(stores.pumpUntil([&done] { return done; }));
    ASSERT_TRUE(stores.creditsStore.isSignedIn());

    for (const auto language : {VexoLanguage::en, VexoLanguage::tr}) {
        auto card = makeCard(language);
        auto* credits = card->creditsSection();
        EXPECT_TRUE(credits->signedInBody()->isVisibleTo(card.get()));
        EXPECT_FALSE(credits->signedOutBody()->isVisibleTo(card.get()));
        EXPECT_FALSE(credits->notConnectedBadge()->isVisibleTo(card.get()));
        EXPECT_TRUE(credits->refreshButton()->isVisibleTo(card.get()));
        EXPECT_EQ(credits->balanceLabel()->text(), language == VexoLanguage::en ? "2,500 cr" : "2.500 kr");
        EXPECT_EQ(credits->dollarLabel()->text(), "≈ $2500.00");
        EXPECT_EQ(credits->emailLabel()->text(), "deniz@example.com");
        EXPECT_TRUE(credits->summaryPart()->isVisibleTo(card.get()));
        EXPECT_EQ(credits->authBlock(), nullptr);
        // Signed in with a balance, the health colour is not the muted text colour.
        EXPECT_NE(credits->healthColor(), VexoGlassTokens::textMuted());

        // The budget editor exists only while the limits row is open and is destroyed when it
        // closes.
        EXPECT_EQ(credits->editor(), nullptr);
        click(credits->limitsRow());
        settle(*card);
        EXPECT_TRUE(card->uiState().showBudgetEditor());
        ASSERT_NE(credits->editor(), nullptr);
        EXPECT_TRUE(credits->limitsRow()->isOpen());
        click(credits->limitsRow());
        settle(*card);
        EXPECT_EQ(credits->editor(), nullptr);
    }
}

TEST_F(AISettingsCard, CreditsSectionShowsTheStoresLastErrorInEveryState) {
    // The gateway answers with a 503 whose body should reach the error text.
    stores.gateway.route("GET", "/v1/me", test::StubResponse::text(503, "down for maintenance"));
    stores.manager->saveToken("test-token");
    bool done = false;
    stores.creditsStore.refresh([&done] { done = true; });
    ASSERT_TRUE(stores.pumpUntil([&done] { return done; }));
    ASSERT_TRUE(stores.creditsStore.lastError().has_value());

    auto card = makeCard();
    auto* credits = card->creditsSection();
    // The error row shows even though the signed-out body is also visible.
    ASSERT_NE(credits->errorRow(), nullptr);
    EXPECT_TRUE(credits->signedOutBody()->isVisibleTo(card.get()));
    const auto labels = credits->errorRow()->findChildren<QLabel*>();
    bool found = false;
    // Searches every label, since the message may sit in any of the row's labels.
    for (const auto* label : labels) found = found || label->text().contains("down for maintenance");
    EXPECT_TRUE(found);

    // The icon keeps its 11 points beside the section's larger 11.5-point text.
    const auto* icon = credits->errorRow()->findChild<QLabel*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->accessibleName(), "exclamationmark.triangle.fill");
    EXPECT_EQ(icon->size(), QSize(VexoPanelDrawing::symbolSide(11), VexoPanelDrawing::symbolSide(11)));
    // The text label is found by its object name, set at 11.5 points.
    const auto* text = credits->errorRow()->findChild<QLabel*>("errorText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font().pixelSize(), VexoFonts::pixelSize(11.5));

    // Laid out, the text is as tall as its lines, short or long, so it starts level with the icon.
    card->show();
    // Looked up anew each time, since the row may be rebuilt on each refresh.
    const auto textOf = [&] { return credits->errorRow()->findChild<QLabel*>("errorText"); };
    std::string longMessage;
    for (int i = 0; i < 40; ++i) longMessage += "down for maintenance ";
    // A short message and one repeated 40 times, both routed and refreshed in turn.
    for (const std::string& message : {std::string("down for maintenance"), longMessage}) {
        stores.gateway.route("GET", "/v1/me", test::StubResponse::text(503, message));
        done = false;
        stores.creditsStore.refresh([&done] { done = true; });
        ASSERT_TRUE(stores.pumpUntil([&done] { return done; }));
        settle(*card);
        QCoreApplication::processEvents();
        ASSERT_NE(textOf(), nullptr);
        // The label's height equals its height-for-width, so it is neither clipped nor padded, and
        // its bottom stays within the row.
        EXPECT_EQ(textOf()->height(), textOf()->heightForWidth(textOf()->width())) << message.size();
        EXPECT_LE(textOf()->mapTo(card.get(), QPoint(0, textOf()->height())).y(),
                  credits->errorRow()->mapTo(card.get(), QPoint(0, credits->errorRow()->height())).y());
    }
    // The 40-fold message wraps to more than two lines.
    EXPECT_GT(textOf()->height(), 2 * textOf()->fontMetrics().height()) << "a long message wraps";
    card->hide();
}

}  // namespace
}  // namespace vexo
