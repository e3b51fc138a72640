/*
 * Tests the model registry: how it resolves the catalogue URL, how it loads the current catalogue
 * from the cache folder, the kit resource or a built-in empty document, how it downloads and
 * stores a catalogue behind a time-to-live gate with ETag revalidation, and how it discovers local
 * model servers. The fixture holds the catalogue-URL environment variable unset, swaps in a
 * user-defaults store under a temporary folder and restores the previous one on destruction, and
 * gives each registry a clock that reads now_, so tests move time by assigning now_. Each
 * makeRegistry call builds a fresh registry over the same cache folder, which is how the tests
 * check what a new registry reads back from disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "CatalogTestSupport.hpp"
#include "KitTestSupport.hpp"
#include "Support/LoopbackStubServer.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoAIModelRegistry.hpp"
#include "VexoKit/Cloud/VexoKitResources.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::catalogDocument;
using test::catalogModel;
using test::LoopbackStubServer;
using test::ScopedEnv;
using test::StubRequest;
using test::StubResponse;
using test::TempDir;

// The status FileContents::read returns is ignored; callers compare the text directly.
std::string readText(const std::filesystem::path& file) {
    std::string out;
    FileContents::read(file, out);
    return out;
}

/// A registry over a temporary cache folder and a stub catalogue, with a clock the test moves.
class RegistryTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so folder_ exists before cache_ is derived from it,
    // and the catalogue-URL variable is held unset for the test's lifetime so the surrounding
    // environment cannot change resolved addresses.
    RegistryTest()
        : noEnvironment_("MORVANE_AI_MODELS_URL", std::nullopt),
          cache_(folder_ / "AI"),
          now_(dateFromUnixSeconds(1'800'000'000)) {
        // The previous standard defaults are kept and put back by the destructor, so keys a test
        // writes, such as the catalogue URL, live only in the temporary folder.
        previousDefaults_ = UserDefaults::standard();
        UserDefaults::setStandard(std::make_shared<UserDefaults>("registry-test", folder_ / "defaults"));
    }
    ~RegistryTest() override { UserDefaults::setStandard(previousDefaults_); }

    std::unique_ptr<VexoAIModelRegistry> makeRegistry() {
        // The clock lambda reads now_ at each call, so assigning now_ later moves time even for
        // registries already built.
        return std::make_unique<VexoAIModelRegistry>(cache_, server_.url("/api/v1/ai/models.json"),
                                                     std::make_shared<CurlHTTPSession>(), [this] { return now_; });
    }
    void serveCatalogue(StubResponse response) { server_.route("GET", "/api/v1/ai/models.json", std::move(response)); }
    // A 200 JSON reply of the document, with an ETag header only when one is given.
    static StubResponse catalogue(const Json& document, std::optional<std::string> etag = std::nullopt) {
        auto reply = StubResponse::json(200, document.dump());
        if (etag) reply.withHeader("ETag", *etag);
        return reply;
    }
    // Reads the conditional header of the last request the stub server received, so at least one
    // request must have been made.
    std::optional<std::string> lastIfNoneMatch() const { return server_.requests().back().header("If-None-Match"); }

    TempDir folder_;
    ScopedEnv noEnvironment_;
    std::filesystem::path cache_;
    Date now_;
    LoopbackStubServer server_;
    std::shared_ptr<UserDefaults> previousDefaults_;
};

// The override argument beats the environment variable, which beats the defaults key, which beats
// the built-in URL; each candidate is trimmed and a blank one is skipped.
TEST_F(RegistryTest, CatalogueAddressPrecedence) {
    const std::string builtIn(VexoAIModelRegistry::defaultCatalogURL);
    EXPECT_EQ(VexoAIModelRegistry::resolvedCatalogURL(std::nullopt), builtIn);
    // An override of only spaces counts as absent.
    EXPECT_EQ(VexoAIModelRegistry::resolvedCatalogURL("   "), builtIn);

    // The spaces and line feed around the stored value are trimmed away.
    UserDefaults::standard()->set("com.morvane.aiModelsURL", " http://127.0.0.1:9/defaults \n");
    EXPECT_EQ(VexoAIModelRegistry::resolvedCatalogURL(std::nullopt), "http://127.0.0.1:9/defaults");
    {
        ScopedEnv environment("MORVANE_AI_MODELS_URL", "http://127.0.0.1:9/env");
        // A blank override falls through to the environment, which now outranks the defaults key.
        EXPECT_EQ(VexoAIModelRegistry::resolvedCatalogURL(" \t"), "http://127.0.0.1:9/env");
        EXPECT_EQ(VexoAIModelRegistry::resolvedCatalogURL("  http://127.0.0.1:9/override  "),
                  "http://127.0.0.1:9/override");
    }
    {
        ScopedEnv blank("MORVANE_AI_MODELS_URL", "  ");
        // A variable of only spaces is skipped, so the defaults key wins again.
        EXPECT_EQ(VexoAIModelRegistry::resolvedCatalogURL(std::nullopt), "http://127.0.0.1:9/defaults");
    }
}

TEST_F(RegistryTest, LoadingFallsBackFromTheCacheToTheKitResourceToAnEmptyDocument) {
    // The kit resource decoded directly is the document expected whenever the registry falls back
    // to it.
    const auto resource =
        fromJSON<VexoAIModelCatalogDocument>(Json::parse(*VexoKitResources::data("ai-models-default", "json")));
    const std::string address = server_.url("/api/v1/ai/models.json");

    // Nothing cached: the kit's resource, origin bundled.
    auto current = makeRegistry()->loadCurrent();
    EXPECT_EQ(current.document, resource);
    // With no cache the sync record carries only the registry's URL and the resource's
    // catalogVersion, with origin bundled.
    EXPECT_EQ(current.meta, (VexoAIModelSyncMeta{std::nullopt, std::nullopt, std::nullopt, address,
                                                 resource.catalogVersion, VexoAICatalogOrigin::bundled}));

    // A cached catalogue without models is not adopted, and its sync record goes with it.
    test::writeFile(cache_ / "models.json", catalogDocument({}).dump());
    test::writeFile(cache_ / "sync-meta.json", R"({"sourceUrl":"x","origin":"remote","etag":"e"})");
    // The record written above claims origin remote, yet the load reports bundled because the
    // model-less cache was refused.
    EXPECT_EQ(makeRegistry()->loadCurrent().meta.origin, VexoAICatalogOrigin::bundled);

    // A good cache with a good record: both as stored.
    test::writeFile(cache_ / "models.json", catalogDocument({catalogModel("m")}, 3600, "cached").dump());
    current = makeRegistry()->loadCurrent();
    EXPECT_EQ(current.document.catalogVersion, "cached");
    // The stored record is taken as is: its catalogVersion stays absent although the document says
    // cached.
    EXPECT_EQ(current.meta,
              (VexoAIModelSyncMeta{"e", std::nullopt, std::nullopt, "x", std::nullopt, VexoAICatalogOrigin::remote}));

    // A record that does not decode: a fresh one, origin localCache.
    test::writeFile(cache_ / "sync-meta.json", R"({"sourceUrl":"x","origin":"cloud"})");
    // The rebuilt record takes the registry's URL and the document's catalogVersion, not the
    // stored ones.
    EXPECT_EQ(makeRegistry()->loadCurrent().meta,
              (VexoAIModelSyncMeta{std::nullopt, std::nullopt, std::nullopt, address, "cached",
                                   VexoAICatalogOrigin::localCache}));

    // A cache larger than any reply is not read: the kit's resource.
    test::writeSparseFile(cache_ / "models.json", HTTPSession::maxReplyBodyBytes + 1);
    const auto before = test::bytesReadSoFar();
    EXPECT_EQ(makeRegistry()->loadCurrent().document, resource);
    // Fewer than a million bytes read shows the size was checked before reading the oversized
    // file.
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);

    // A kit resource that is missing or broken: the built-in empty document.
    for (const auto& broken : {std::optional<std::string_view>(), std::optional<std::string_view>("{\"models\":[]}")}) {
        const auto empty = VexoAIModelRegistry::fallbackFrom(broken);
        // The built-in document's fixed values: schema 1, catalogue version fallback, a 21600 s
        // time-to-live and the default URL as source.
        EXPECT_EQ(empty.schemaVersion, 1);
        EXPECT_EQ(empty.catalogVersion, "fallback");
        EXPECT_EQ(empty.ttlSeconds, 21600);
        EXPECT_EQ(empty.source, VexoAIModelRegistry::defaultCatalogURL);
        // updatedAt only has to parse as ISO 8601.
        EXPECT_TRUE(parseISO8601(empty.updatedAt));
        EXPECT_TRUE(empty.providers.empty() && empty.models.empty());
    }
    // The resource is taken as decoded, even without models.
    EXPECT_EQ(VexoAIModelRegistry::fallbackFrom(catalogDocument({}, 60, "bare").dump()).catalogVersion, "bare");
}

TEST_F(RegistryTest, ADownloadIsStoredAsReceivedAndGatedByTheTimeToLive) {
    // Key order and spacing of the reply are kept byte for byte.
    const std::string body = " " + catalogDocument({catalogModel("fresh")}, 60, "v2").dump(1) + "\n";
    serveCatalogue(StubResponse::json(200, body).withHeader("ETag", "W/\"v2\""));
    auto registry = makeRegistry();

    // An empty cache has no check time, so the unforced sync downloads at once.
    const auto first = registry->syncIfNeeded(false);
    EXPECT_TRUE(first.updated);
    ASSERT_EQ(server_.requestCount(), 1u);
    const StubRequest request = server_.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), "VexoKit-AICatalog/1.0");
    // No ETag is cached yet, so the first request is unconditional.
    EXPECT_FALSE(request.header("If-None-Match"));

    const std::string stamp = formatISO8601(now_);
    // Both timestamps come from the injected clock, the ETag and version from the reply, and the
    // source from the registry's URL.
    const VexoAIModelSyncMeta expected{
        "W/\"v2\"", stamp, stamp, server_.url("/api/v1/ai/models.json"), "v2", VexoAICatalogOrigin::remote};
    EXPECT_EQ(first.meta, expected);
    EXPECT_EQ(first.document.models.at(0).id, "fresh");
    EXPECT_EQ(readText(cache_ / "models.json"), body);
    EXPECT_EQ(fromJSON<VexoAIModelSyncMeta>(Json::parse(readText(cache_ / "sync-meta.json"))), expected);
    // The sync record is written as JSON indented by two spaces.
    EXPECT_EQ(readText(cache_ / "sync-meta.json"), toJSON(expected).dump(2));

    // ttlSeconds 60 counts as 300: no request until 300 s after the check.
    for (auto later : {100s, 299s}) {
        now_ = parseISO8601(stamp).value() + later;
        EXPECT_FALSE(registry->syncIfNeeded(false).updated);
        EXPECT_EQ(server_.requestCount(), 1u) << later.count();
    }
    // At exactly 300 s the gate opens, and the request revalidates with the cached ETag.
    now_ = parseISO8601(stamp).value() + 300s;
    registry->syncIfNeeded(false);
    EXPECT_EQ(server_.requestCount(), 2u);
    EXPECT_EQ(lastIfNoneMatch(), "W/\"v2\"");

    // A new registry reads the cache once and keeps the same gate.
    auto reloaded = makeRegistry();
    EXPECT_EQ(reloaded->loadCurrent().document.catalogVersion, "v2");
}

TEST_F(RegistryTest, ALongTimeToLiveAndCheckTimesFromTheFutureOrUnreadable) {
    // Writes a one-model cache with the given time-to-live and a sync record whose only time is
    // lastCheckedAt.
    auto seed = [&](const std::string& checkedAt, std::int64_t ttl) {
        test::writeFile(cache_ / "models.json", catalogDocument({catalogModel("m")}, ttl).dump());
        test::writeFile(cache_ / "sync-meta.json",
                        Json{{"sourceUrl", "x"}, {"origin", "remote"}, {"lastCheckedAt", checkedAt}}.dump());
    };
    // Every request fails with 500, so the request count is the only signal and the cache stays as
    // seeded.
    serveCatalogue(StubResponse::text(500, "down"));

    // 7199 s after a check with a 7200 s time-to-live is still fresh: a value above the 300 s
    // floor is used as given.
    seed(formatISO8601(now_ - 7199s), 7200);
    makeRegistry()->syncIfNeeded(false);
    EXPECT_EQ(server_.requestCount(), 0u);

    // Later than now (the clock was set back since): due, or a clock set back a year would keep
    // the catalogue for a year.
    seed(formatISO8601(now_ + 3600s), 7200);
    makeRegistry()->syncIfNeeded(false);
    EXPECT_EQ(server_.requestCount(), 1u);

    seed("2026-01-01T00:00:00.500Z", 7200);  // fractional seconds do not read: treated as absent
    makeRegistry()->syncIfNeeded(false);
    EXPECT_EQ(server_.requestCount(), 2u);

    seed(formatISO8601(now_ - 60s), 7200);  // forced: no gate
    makeRegistry()->syncIfNeeded(true);
    EXPECT_EQ(server_.requestCount(), 3u);
}

TEST_F(RegistryTest, NotModifiedRewritesOnlyTheCheckTimeAndAddress) {
    const std::string cached = catalogDocument({catalogModel("m")}, 600, "v1").dump();
    // The stored record has an old source URL and fixed times, so the test can see which fields
    // the 304 rewrites.
    const VexoAIModelSyncMeta stored{
        "\"etag-1\"", "2026-01-01T00:00:00Z",     "2026-01-01T00:00:00Z", "https://old.example/models.json",
        "v1",         VexoAICatalogOrigin::remote};
    test::writeFile(cache_ / "models.json", cached);
    test::writeFile(cache_ / "sync-meta.json", toJSON(stored).dump());
    // A 304 brings no catalogue, so the cached one has to be kept.
    serveCatalogue(StubResponse::json(304, ""));

    auto registry = makeRegistry();
    const auto result = registry->syncIfNeeded(false);
    EXPECT_EQ(lastIfNoneMatch(), "\"etag-1\"");
    EXPECT_FALSE(result.updated);
    // Only lastCheckedAt moves to now and sourceUrl to the current address; ETag, update time,
    // version and origin stay as stored.
    VexoAIModelSyncMeta expected = stored;
    expected.lastCheckedAt = formatISO8601(now_);
    expected.sourceUrl = server_.url("/api/v1/ai/models.json");
    EXPECT_EQ(result.meta, expected);
    // The registry's in-memory state and the file both carry the new record.
    EXPECT_EQ(registry->loadCurrent().meta, expected);
    EXPECT_EQ(fromJSON<VexoAIModelSyncMeta>(Json::parse(readText(cache_ / "sync-meta.json"))), expected);
    EXPECT_EQ(readText(cache_ / "models.json"), cached);
}

TEST_F(RegistryTest, AForcedDownloadSendsNoConditionAndKeepsTheEtagWhenTheReplyHasNone) {
    test::writeFile(cache_ / "models.json", catalogDocument({catalogModel("old")}).dump());
    // A check time of now would hold back an unforced sync, so only the force flag sends this
    // request.
    test::writeFile(
        cache_ / "sync-meta.json",
        Json{{"sourceUrl", "x"}, {"origin", "remote"}, {"etag", "\"kept\""}, {"lastCheckedAt", formatISO8601(now_)}}
            .dump());
    // The reply carries no ETag header.
    serveCatalogue(catalogue(catalogDocument({catalogModel("new")}, 3600, "v9")));

    const auto result = makeRegistry()->syncIfNeeded(true);
    // A forced download leaves out If-None-Match even though an ETag is stored.
    EXPECT_FALSE(lastIfNoneMatch());
    EXPECT_TRUE(result.updated);
    // With no ETag in the reply, the stored one carries over into the new record.
    EXPECT_EQ(result.meta.etag, "\"kept\"");
    EXPECT_EQ(result.meta.catalogVersion, "v9");
    EXPECT_EQ(fromJSON<VexoAIModelCatalogDocument>(Json::parse(readText(cache_ / "models.json"))).models[0].id, "new");
}

TEST_F(RegistryTest, RepliesThatAreNotAdoptedWriteNothing) {
    const std::string cached = catalogDocument({catalogModel("m")}, 600, "v1").dump();
    const std::string meta =
        Json{{"sourceUrl", "x"}, {"origin", "remote"}, {"etag", "\"e\""}, {"lastCheckedAt", "2026-01-01T00:00:00Z"}}
            .dump();
    // Replies the registry must refuse: a model-less catalogue even with an ETag, a 500, a body
    // missing required fields, and a connection closed without a reply.
    const StubResponse replies[] = {
        catalogue(catalogDocument({}), "\"empty\""),  // a catalogue without models
        StubResponse::text(500, "oops"),
        StubResponse::json(200, "{\"schemaVersion\":1}"),  // does not decode
        StubResponse::closeWithoutReply(),
    };
    for (const auto& reply : replies) {
        // Cache and record are rewritten before each case so every reply starts from the same
        // state.
        test::writeFile(cache_ / "models.json", cached);
        test::writeFile(cache_ / "sync-meta.json", meta);
        serveCatalogue(reply);
        auto registry = makeRegistry();
        const auto before = server_.requestCount();
        const auto result = registry->syncIfNeeded(false);
        // A refused reply leaves the result on the cached document and the old check time.
        EXPECT_FALSE(result.updated);
        EXPECT_EQ(result.document.catalogVersion, "v1");
        EXPECT_EQ(result.meta.lastCheckedAt, "2026-01-01T00:00:00Z");
        EXPECT_EQ(readText(cache_ / "models.json"), cached);
        // Both files match what was seeded byte for byte, so nothing was rewritten.
        EXPECT_EQ(readText(cache_ / "sync-meta.json"), meta);
        // The check time did not move, so the next unforced sync asks again at once.
        registry->syncIfNeeded(false);
        EXPECT_EQ(server_.requestCount(), before + 2);
    }
}

TEST_F(RegistryTest, AFailedWriteLeavesNoTemporaryFileAndTheCatalogueMovesOn) {
    // A directory at the cache file's path makes replacing models.json fail.
    std::filesystem::create_directories(cache_ / "models.json");  // the target cannot be replaced
    serveCatalogue(catalogue(catalogDocument({catalogModel("new")}, 3600, "v5"), "\"v5\""));

    auto registry = makeRegistry();
    // The sync still counts as an update: the downloaded document is kept in memory though the
    // cache file could not be written.
    EXPECT_TRUE(registry->syncIfNeeded(true).updated);
    EXPECT_EQ(registry->loadCurrent().document.catalogVersion, "v5");
    EXPECT_TRUE(std::filesystem::is_directory(cache_ / "models.json"));
    // The sync record is still written and carries the new ETag.
    EXPECT_EQ(fromJSON<VexoAIModelSyncMeta>(Json::parse(readText(cache_ / "sync-meta.json"))).etag, "\"v5\"");
    // Only the two expected names remain, so the temporary file of the failed write was removed.
    for (const auto& entry : std::filesystem::directory_iterator(cache_)) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "models.json" || name == "sync-meta.json") << name;
    }
}

TEST_F(RegistryTest, LocalDiscoveryMatchesTheCatalogueAndNamesTheRest) {
    // gemma is matched through its alias, qwen only through its bare id.
    Json gemma = catalogModel("gemma-local", "ollama", "local");
    gemma["aliases"] = {"ollama/gemma3:12b"};
    gemma["displayName"] = "Gemma 3 12B";
    Json qwen = catalogModel("qwen2.5-7b", "lmstudio", "local");
    test::writeFile(cache_ / "models.json", catalogDocument({gemma, qwen}).dump());

    // The /api/tags list mixes a full entry, an empty name, a missing name, a size that is a
    // string and a fractional size; entries without a usable name are dropped.
    server_.route("GET", "/api/tags",
                  StubResponse::json(200, Json{{"models",
                                                {{{"name", "gemma3:12b"}, {"size", 8149190253}},
                                                 {{"name", ""}},
                                                 {{"size", 5}},
                                                 {{"name", "mistral"}, {"size", "big"}},
                                                 {{"name", "tiny"}, {"size", 12.9}}}}}
                                              .dump()));
    server_.route(
        "GET", "/v1/models",
        StubResponse::json(200, Json{{"data", {{{"id", "qwen2.5-7b"}}, {{"id", 3}}, {{"id", "phi"}}}}}.dump()));

    auto registry = makeRegistry();
    // The trailing slashes on both bases are collapsed, as the request targets below show.
    const auto found = registry->discoverLocalModels(server_.baseURL() + "/", server_.url("/v1//"));
    // Five results: three from /api/tags, with the empty and missing names dropped, then two from
    // /v1/models, with the numeric id dropped.
    ASSERT_EQ(found.size(), 5u);
    // A match takes the alias as its id, the catalogue's displayName and the whole catalogue
    // entry.
    EXPECT_EQ(found[0], (VexoAIDiscoveredLocalModel{"ollama/gemma3:12b", "ollama", "gemma3:12b", "Gemma 3 12B",
                                                    8149190253, registry->loadCurrent().document.models[0]}));
    // An unmatched model is named after itself plus its server's label, and a size that is not a
    // number becomes absent.
    EXPECT_EQ(found[1].displayName, "mistral (Ollama)");
    EXPECT_FALSE(found[1].sizeBytes);
    EXPECT_FALSE(found[1].catalogMatch);
    // A fractional size is truncated: 12.9 gives 12.
    EXPECT_EQ(found[2].sizeBytes, 12);
    EXPECT_EQ(found[3].id, "lmstudio/qwen2.5-7b");
    EXPECT_EQ(found[3].displayName, "Model qwen2.5-7b");  // matched by the bare id
    EXPECT_EQ(found[4].displayName, "phi (LM Studio)");
    EXPECT_FALSE(found[4].sizeBytes);

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/api/tags");
    EXPECT_EQ(requests[1].target, "/v1/models");
    // Discovery requests never carry a conditional header.
    EXPECT_FALSE(requests[0].header("If-None-Match"));
}

TEST_F(RegistryTest, ALocalServerThatFailsOrHangsAddsNothing) {
    // A second stub server answers /v1/models, so each endpoint can fail on its own.
    LoopbackStubServer lmStudio;
    lmStudio.route("GET", "/v1/models", StubResponse::json(200, R"({"data":[{"id":"phi"}]})"));

    // Ollama hangs: given up after 1.4 s, well before the catalogue's 8 s, and LM Studio still
    // answers.
    server_.route("GET", "/api/tags", StubResponse::hang());
    const auto started = std::chrono::steady_clock::now();
    auto found = makeRegistry()->discoverLocalModels(server_.baseURL(), lmStudio.url("/v1"));
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "lmstudio/phi");
    // The wait is at least the 1.4 s probe time-out and far below 6 s, so the hanging probe was
    // abandoned rather than waited out.
    EXPECT_GE(waited, 1400ms);
    EXPECT_LT(waited, 6s);

    // One element that is not an object voids Ollama's list; an error status adds nothing.
    server_.route("GET", "/api/tags", StubResponse::json(200, R"({"models":[{"name":"a"},"b"]})"));
    lmStudio.route("GET", "/v1/models", StubResponse::json(500, R"({"data":[{"id":"phi"}]})"));
    EXPECT_TRUE(makeRegistry()->discoverLocalModels(server_.baseURL(), lmStudio.url("/v1")).empty());

    // Ollama far slower than 1.4 s (it does not answer within the test); LM Studio not running at
    // all.
    server_.route("GET", "/api/tags", StubResponse::json(200, R"({"models":[{"name":"a"}]})").after(10min));
    lmStudio.stop();
    EXPECT_TRUE(makeRegistry()->discoverLocalModels(server_.baseURL(), lmStudio.url("/v1")).empty());
    // Slow, but well within the 1.4 s.
    server_.route("GET", "/api/tags", StubResponse::json(200, R"({"models":[{"name":"a"}]})").after(400ms));
    // A reply after 400 ms is accepted, and the stopped second server adds nothing.
    EXPECT_EQ(makeRegistry()->discoverLocalModels(server_.baseURL(), lmStudio.url("/v1")).size(), 1u);
}

}  // namespace
}  // namespace vexo
