/*
 * Holds the main-thread copy of the model catalogue and runs each refresh on a single worker
 * thread. The mutable state lives in a shared State. The worker reaches it only through a weak
 * pointer, and only inside closures posted to the main queue, so every write and every observer
 * call happens on the main thread. A refresh loads, then syncs, then optionally discovers local
 * models, publishing after each step; its last posted step clears isSyncing.
 */
#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"

#include <utility>

namespace vexo {

void VexoAIModelCatalogStore::State::announce(Property property) {
    // Observers may add or remove observers while being told.
    const auto observersNow = observers;
    for (const auto& [token, observer] : observersNow) observer(property);
}

VexoAIModelCatalogStore::VexoAIModelCatalogStore(std::shared_ptr<VexoAIModelRegistry> registry,
                                                 std::shared_ptr<MainQueue> mainQueue, std::string ollamaBaseURL,
                                                 std::string lmStudioBaseURL,
                                                 std::optional<VexoAIModelCatalogDocument> initialDocument)
    : registry_(std::move(registry)),
      mainQueue_(std::move(mainQueue)),
      ollamaBaseURL_(std::move(ollamaBaseURL)),
      lmStudioBaseURL_(std::move(lmStudioBaseURL)),
      state_(std::make_shared<State>()) {
    // This runs on the constructing thread. The meta set below says bundled even when an initial
    // document is given.
    state_->document = initialDocument ? std::move(*initialDocument) : VexoAIModelRegistry::loadBundledFallback();
    state_->meta = initialMeta();
}

VexoAIModelCatalogStore::~VexoAIModelCatalogStore() {
    // A download and two local probes could hold the releasing thread for seconds otherwise.
    if (cancellation_) cancellation_->cancel();
    // Cancelling before joining lets the registry calls return early. Closures the worker has
    // already posted run after state_ is released, so their weak lock fails and they publish
    // nothing.
    if (worker_.joinable()) worker_.join();
}

VexoAIModelSyncMeta VexoAIModelCatalogStore::initialMeta() {
    return {std::nullopt, std::nullopt,
            std::nullopt, std::string(VexoAIModelRegistry::defaultCatalogURL),
            std::nullopt, VexoAICatalogOrigin::bundled};
}

std::size_t VexoAIModelCatalogStore::addObserver(Observer observer) {
    // Tokens start at 1 and only increase, so a removed token is never issued again. Erasing an
    // absent token does nothing.
    const auto token = state_->nextObserver++;
    state_->observers.emplace(token, std::move(observer));
    return token;
}

void VexoAIModelCatalogStore::removeObserver(std::size_t token) {
    state_->observers.erase(token);
}

void VexoAIModelCatalogStore::refresh(bool force, bool discoverLocal, std::function<void()> completion) {
    // isSyncing is the only guard against overlapping refreshes. It is set here and cleared only
    // by the worker's last posted step, so any call before that step runs returns without starting
    // a thread.
    if (state_->isSyncing) return;
    state_->isSyncing = true;
    state_->announce(Property::isSyncing);

    // The previous refresh's thread has posted its last step already; it only has to end.
    if (worker_.joinable()) worker_.join();

    // The worker gets only a weak pointer, so it never keeps State alive. Everything else it needs
    // is copied into the lambda, so the thread never touches the store itself.
    std::weak_ptr<State> weakState = state_;
    // Each refresh gets a fresh cancellation. The destructor cancels only the latest one, which
    // belongs to the only thread that can still be running.
    cancellation_ = std::make_shared<HTTPCancellation>();
    worker_ = std::jthread([registry = registry_, queue = mainQueue_, ollama = ollamaBaseURL_,
                            lmStudio = lmStudioBaseURL_, weakState, force, discoverLocal,
                            completion = std::move(completion), cancellation = cancellation_] {
        // Each step hands its result to the main thread; a store that is gone takes nothing.
        auto publish = [&](auto&& apply) {
            // The closure may run after the store is destroyed; the lock check makes it a no-op
            // then.
            queue->post([weakState, apply = std::forward<decltype(apply)>(apply)]() mutable {
                if (auto state = weakState.lock()) apply(*state);
            });
        };
        auto publishPair = [&](VexoAIModelCatalogDocument document, VexoAIModelSyncMeta meta) {
            publish([document = std::move(document), meta = std::move(meta)](State& state) mutable {
                state.document = std::move(document);
                state.announce(Property::document);
                // The document is announced before the meta is stored, so an observer told about
                // the document still reads the previous meta.
                state.meta = std::move(meta);
                state.announce(Property::meta);
            });
        };

        auto current = registry->loadCurrent();
        publishPair(std::move(current.document), std::move(current.meta));
        // Passing the raw pointer is valid because the lambda's copy of the shared pointer lives
        // as long as the thread does.
        auto synced = registry->syncIfNeeded(force, cancellation.get());
        publishPair(std::move(synced.document), std::move(synced.meta));
        if (discoverLocal) {
            auto found = registry->discoverLocalModels(ollama, lmStudio, cancellation.get());
            publish([models = std::move(found)](State& state) mutable {
                state.discoveredLocalModels = std::move(models);
                state.announce(Property::discoveredLocalModels);
            });
        }
        publish([completion](State& state) {
            // isSyncing is cleared before completion runs, so completion may itself call refresh,
            // which then joins this nearly finished thread.
            state.isSyncing = false;
            state.announce(Property::isSyncing);
            if (completion) completion();
        });
    });
}

}  // namespace vexo
