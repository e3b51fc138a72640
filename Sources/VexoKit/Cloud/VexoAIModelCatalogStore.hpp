#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VexoKit/Cloud/HTTPCancellation.hpp"
#include "VexoKit/Cloud/VexoAIDiscoveredLocalModel.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"
#include "VexoKit/Cloud/VexoAIModelRegistry.hpp"
#include "VexoKit/Cloud/VexoAIModelSyncMeta.hpp"
#include "VexoKit/System/MainQueue.hpp"

namespace vexo {

/// What views read of the AI model catalogue: the document, its sync record and the local
/// models found, published on the main thread. Use it on the main thread only; the registry's
/// work runs on a background thread and each result is published through the main queue.
class VexoAIModelCatalogStore {
public:
    enum class Property { document, meta, discoveredLocalModels, isSyncing };
    /// Called on the main thread after a published property changed.
    using Observer = std::function<void(Property)>;

    /// Local discovery asks the servers at the two given base addresses. The store shows
    /// `initialDocument` until its first refresh (none: the kit's fallback catalogue).
    VexoAIModelCatalogStore(std::shared_ptr<VexoAIModelRegistry> registry, std::shared_ptr<MainQueue> mainQueue,
                            std::string ollamaBaseURL = std::string(VexoAIModelRegistry::defaultOllamaBaseURL),
                            std::string lmStudioBaseURL = std::string(VexoAIModelRegistry::defaultLMStudioBaseURL),
                            std::optional<VexoAIModelCatalogDocument> initialDocument = std::nullopt);
    /// Calls off the requests of a running refresh and waits for its thread, which then ends at
    /// once; its remaining steps publish nothing.
    ~VexoAIModelCatalogStore();
    VexoAIModelCatalogStore(const VexoAIModelCatalogStore&) = delete;
    VexoAIModelCatalogStore& operator=(const VexoAIModelCatalogStore&) = delete;

    /// The record the store starts with: the built-in address, origin bundled, nothing else.
    static VexoAIModelSyncMeta initialMeta();

    const VexoAIModelCatalogDocument& document() const { return state_->document; }
    const VexoAIModelSyncMeta& meta() const { return state_->meta; }
    const std::vector<VexoAIDiscoveredLocalModel>& discoveredLocalModels() const {
        return state_->discoveredLocalModels;
    }
    bool isSyncing() const { return state_->isSyncing; }

    std::size_t addObserver(Observer observer);
    void removeObserver(std::size_t token);

    /// Publishes the current catalogue, then the synchronised one, then (when asked) the local
    /// models found; `completion` runs on the main thread
    /// after the last step. Does nothing (and never calls `completion`) while a refresh runs.
    void refresh(bool force, bool discoverLocal, std::function<void()> completion = {});

private:
    struct State {
        VexoAIModelCatalogDocument document;
        VexoAIModelSyncMeta meta;
        std::vector<VexoAIDiscoveredLocalModel> discoveredLocalModels;
        bool isSyncing = false;
        std::size_t nextObserver = 1;
        std::map<std::size_t, Observer> observers;

        void announce(Property property);
    };

    std::shared_ptr<VexoAIModelRegistry> registry_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::string ollamaBaseURL_;
    std::string lmStudioBaseURL_;
    std::shared_ptr<State> state_;
    /// The requests of the running refresh.
    std::shared_ptr<HTTPCancellation> cancellation_;
    std::jthread worker_;
};

}  // namespace vexo
