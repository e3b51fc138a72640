/*
 * Exercises the catalogue store on top of a real registry, a curl session and a loopback stub
 * server, with a main queue the test drains by hand, so every change the store publishes is seen
 * in order. The fixture builds the queue, a registry over a temporary folder, and the store, then
 * records each property the store announces. Refreshes run off the test thread and post their
 * results as queue jobs, so each test pumps the queue until the completion fires or the store
 * stops syncing. The tests cover the order of published properties, the refusal of overlapping
 * refreshes, and cancellation when the store is released.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.hpp"
#include "KitTestSupport.hpp"
#include "Support/LoopbackStubServer.hpp"
#include "Support/RecordingHTTPSession.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Property = VexoAIModelCatalogStore::Property;
using test::catalogDocument;
using test::catalogModel;
using test::LoopbackStubServer;
using test::StubResponse;

// Members initialise in declaration order, so folder_ and server_ exist before the registry and
// store that take their path and URLs are built in the initializer list.
class CatalogStoreTest : public ::testing::Test {
protected:
    CatalogStoreTest()
        : queue_(std::make_shared<ManualMainQueue>()),
          registry_(std::make_shared<VexoAIModelRegistry>(folder_.path(), server_.url("/models.json"),
                                                          std::make_shared<CurlHTTPSession>())),
          store_(registry_, queue_, server_.baseURL(), server_.url("/v1")) {
        // Every announced property is appended to changes_, which the tests compare as an ordered
        // list.
        store_.addObserver([this](Property p) { changes_.push_back(p); });
    }

    /// Runs main-queue jobs until the refresh has finished.
    bool runRefresh(bool force, bool discoverLocal) {
        bool done = false;
        // The completion only sets a flag on this frame; the loop below is what runs it, by
        // draining the jobs the refresh posts.
        store_.refresh(force, discoverLocal, [&] { done = true; });
        // Each turn waits up to 100 ms for a posted job and then runs all pending ones; false is
        // returned if 30 s pass first.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            queue_->waitForJob(100ms);
            queue_->drain();
        }
        return done;
    }

    test::TempDir folder_;
    LoopbackStubServer server_;
    std::shared_ptr<ManualMainQueue> queue_;
    std::shared_ptr<VexoAIModelRegistry> registry_;
    VexoAIModelCatalogStore store_;
    std::vector<Property> changes_;
};

TEST_F(CatalogStoreTest, StartsWithTheFallbackAndPublishesEachStepInTurn) {
    // Before any refresh the store shows the registry's bundled fallback and a sync record holding
    // only the default catalogue URL and the bundled origin.
    EXPECT_EQ(store_.document(), VexoAIModelRegistry::loadBundledFallback());
    EXPECT_EQ(store_.meta(), (VexoAIModelSyncMeta{std::nullopt, std::nullopt, std::nullopt,
                                                  std::string(VexoAIModelRegistry::defaultCatalogURL), std::nullopt,
                                                  VexoAICatalogOrigin::bundled}));
    EXPECT_FALSE(store_.isSyncing());

    // The routes serve a catalogue with a 3600 s time-to-live and version v7, one model named
    // llama on /api/tags, and an empty /v1/models list.
    server_.route("GET", "/models.json",
                  StubResponse::json(200, catalogDocument({catalogModel("remote")}, 3600, "v7").dump()));
    server_.route("GET", "/api/tags", StubResponse::json(200, R"({"models":[{"name":"llama"}]})"));
    server_.route("GET", "/v1/models", StubResponse::json(200, R"({"data":[]})"));

    ASSERT_TRUE(runRefresh(false, true));
    // The document and meta pair is published twice before the discovered models, and isSyncing
    // brackets the whole run.
    EXPECT_EQ(changes_,
              (std::vector<Property>{Property::isSyncing, Property::document, Property::meta, Property::document,
                                     Property::meta, Property::discoveredLocalModels, Property::isSyncing}));
    EXPECT_FALSE(store_.isSyncing());
    EXPECT_EQ(store_.document().catalogVersion, "v7");
    EXPECT_EQ(store_.meta().origin, VexoAICatalogOrigin::remote);
    ASSERT_EQ(store_.discoveredLocalModels().size(), 1u);
    // The discovered id is the name reported by /api/tags with a provider prefix.
    EXPECT_EQ(store_.discoveredLocalModels()[0].id, "ollama/llama");

    // Without discovery the list stays as it was.
    changes_.clear();
    // A forced refresh with discovery off still completes, but leaves discoveredLocalModels
    // untouched and unannounced.
    ASSERT_TRUE(runRefresh(true, false));
    EXPECT_EQ(store_.discoveredLocalModels().size(), 1u);
    EXPECT_EQ(std::count(changes_.begin(), changes_.end(), Property::discoveredLocalModels), 0);
}

TEST_F(CatalogStoreTest, ARefreshAskedForWhileOneRunsDoesNothing) {
    // The 300 ms delay keeps the first refresh running long enough for the second call to arrive
    // while isSyncing is true.
    server_.route("GET", "/models.json",
                  StubResponse::json(200, catalogDocument({catalogModel("m")}).dump()).after(300ms));
    bool secondCompleted = false;
    store_.refresh(false, false);
    EXPECT_TRUE(store_.isSyncing());
    // This call is dropped outright: its completion never runs, and its force and discovery flags
    // have no effect.
    store_.refresh(true, true, [&] { secondCompleted = true; });

    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // The loop waits on isSyncing rather than a completion, since the dropped second refresh never
    // gives one.
    while (store_.isSyncing() && std::chrono::steady_clock::now() < deadline) {
        queue_->waitForJob(100ms);
        queue_->drain();
    }
    EXPECT_FALSE(store_.isSyncing());
    EXPECT_FALSE(secondCompleted);
    EXPECT_EQ(server_.requestCount(), 1u);  // one catalogue request, no discovery
}

TEST_F(CatalogStoreTest, ReleasingTheStoreCallsOffTheRequestsOfARunningRefresh) {
    // Every server hangs: a download and two probes, each with a time-out of a minute here, would
    // hold the releasing thread that long.
    server_.route("GET", "/models.json", StubResponse::hang());
    server_.route("GET", "/api/tags", StubResponse::hang());
    server_.route("GET", "/v1/models", StubResponse::hang());
    // A one-minute session time-out makes a release that waits for the hanging requests take about
    // a minute, which the bound below would catch.
    const auto registry = std::make_shared<VexoAIModelRegistry>(folder_.path(), server_.url("/models.json"),
                                                                std::make_shared<test::RecordingHTTPSession>(1min));
    // This store is separate from the fixture's but shares its queue, so jobs it posts stay on
    // queue_ after it is gone.
    auto store = std::make_unique<VexoAIModelCatalogStore>(registry, queue_, server_.baseURL(), server_.url("/v1"));
    store->refresh(true, true);
    // Waiting for the download to reach the server makes the release happen mid-request.
    ASSERT_TRUE(server_.waitForRequests(1, 30s));
    ASSERT_EQ(server_.requestCount(), 1u);  // the download is on its way

    const auto start = std::chrono::steady_clock::now();
    store.reset();
    // The 20 s bound is far under the one-minute time-out, so passing shows the hanging download
    // was cancelled rather than waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_EQ(server_.requestCount(), 1u);  // no probe was started after the cancellation
    queue_->drain();  // what was posted before the release reaches nobody
}

}  // namespace
}  // namespace vexo
