#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKit/Cloud/HTTPSession.hpp"
#include "VexoKit/Cloud/VexoAIDiscoveredLocalModel.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"
#include "VexoKit/Cloud/VexoAIModelSyncMeta.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// Keeps the AI model catalogue current: resolves its address, keeps the last good catalogue
/// and its sync record as "models.json" and "sync-meta.json" in the cache folder, downloads at
/// most once per time-to-live with a conditional request, falls back to the kit's resource and
/// then to an empty document, and asks local Ollama and LM Studio servers for their models.
///
/// Operations never fail; any thread may call them. The in-memory pair is guarded by a lock
/// that is never held while a request is on its way, so a slow download does not hold up
/// loadCurrent().
class VexoAIModelRegistry {
public:
    struct Current {
        VexoAIModelCatalogDocument document;
        VexoAIModelSyncMeta meta;
    };
    struct SyncResult {
        VexoAIModelCatalogDocument document;
        VexoAIModelSyncMeta meta;
        /// True only when a downloaded catalogue was accepted.
        bool updated = false;
    };
    using Clock = std::function<Date()>;

    /// The maker's catalogue address (a placeholder host until the service is named).
    static constexpr std::string_view defaultCatalogURL = "https://ai.morvane.invalid/api/v1/ai/models.json";
    static constexpr std::string_view catalogURLDefaultsKey = "com.morvane.aiModelsURL";
    static constexpr std::string_view catalogURLEnvironmentVariable = "MORVANE_AI_MODELS_URL";
    static constexpr std::string_view defaultOllamaBaseURL = "http://127.0.0.1:11434";
    static constexpr std::string_view defaultLMStudioBaseURL = "http://127.0.0.1:1234/v1";
    static constexpr std::chrono::milliseconds catalogTimeout{8000};
    static constexpr std::chrono::milliseconds localServerTimeout{1400};

    /// No cache folder: defaultCacheDirectory(). No clock: the system clock.
    VexoAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                        std::optional<std::string> remoteURLOverride, std::shared_ptr<HTTPSession> session,
                        Clock clock = {});

    /// The process's registry: default folder, no override, a libcurl session.
    static std::shared_ptr<VexoAIModelRegistry> shared();

    /// <Application Support>/Morvane/AI.
    static std::filesystem::path defaultCacheDirectory();

    /// The first of the override, $MORVANE_AI_MODELS_URL and the standard user default
    /// "com.morvane.aiModelsURL" that is not blank, trimmed; else defaultCatalogURL. Not checked
    /// as a URL.
    static std::string resolvedCatalogURL(const std::optional<std::string>& override);

    /// The kit's resource "ai-models-default.json" as decoded (an empty model list included);
    /// when it does not decode, the built-in empty document.
    static VexoAIModelCatalogDocument loadBundledFallback();
    /// As loadBundledFallback() for the given resource bytes (none: no such resource).
    static VexoAIModelCatalogDocument fallbackFrom(std::optional<std::string_view> resource);

    /// The in-memory pair, loaded on first use from the cache files, else the fallback.
    Current loadCurrent();

    /// Downloads the catalogue when due (always when forced) and adopts it when it has models.
    /// Due: the last check is at least the catalogue's time to live old (5 minutes at least), or
    /// stamped ahead of the clock. A cancelled download changes nothing.
    SyncResult syncIfNeeded(bool force, const HTTPCancellation* cancellation = nullptr);

    /// Models offered by the local servers: Ollama's first, then LM Studio's, each in the order
    /// the server lists them. A server that does not answer within 1.4 s adds nothing.
    /// Once `cancellation` is cancelled no server is asked any more.
    std::vector<VexoAIDiscoveredLocalModel> discoverLocalModels(
        std::string_view ollamaBaseURL = defaultOllamaBaseURL,
        std::string_view lmStudioBaseURL = defaultLMStudioBaseURL, const HTTPCancellation* cancellation = nullptr);

    std::filesystem::path modelsFileURL() const { return cacheDirectory_ / "models.json"; }
    std::filesystem::path metaFileURL() const { return cacheDirectory_ / "sync-meta.json"; }

private:
    void persistMeta(const VexoAIModelSyncMeta& meta) const;
    void persistAtomic(std::string_view data, const std::filesystem::path& target) const;
    std::optional<HTTPResponse> fetchLocal(const std::string& url, const HTTPCancellation* cancellation) const;

    std::filesystem::path cacheDirectory_;
    std::optional<std::string> remoteURLOverride_;
    std::shared_ptr<HTTPSession> session_;
    Clock clock_;

    std::mutex lock_;
    std::optional<VexoAIModelCatalogDocument> inMemoryDocument_;
    std::optional<VexoAIModelSyncMeta> inMemoryMeta_;
};

}  // namespace vexo
