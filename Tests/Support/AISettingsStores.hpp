#pragma once

// The two stores an AI settings card observes, over temporary folders and stub servers on
// 127.0.0.1: the catalogue's download address, the local Ollama and LM Studio servers and the
// credits gateway are all stubs, so nothing leaves the machine. The user defaults are a
// temporary domain and MORVANE_API_URL names the stub gateway.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <QCoreApplication>

#include "Support/LoopbackStubServer.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/Cloud/VexoAIModelRegistry.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo::test {

class AISettingsStores {
public:
    /// `emptyCatalogue`: the catalogue store shows a document without models until a refresh.
    explicit AISettingsStores(bool emptyCatalogue = false)
        : gatewayVariable_("MORVANE_API_URL", gateway.baseURL()),
          queue(std::make_shared<ManualMainQueue>()),
          session_(std::make_shared<CurlHTTPSession>()),
          registry(std::make_shared<VexoAIModelRegistry>(folder / "AI", catalogue.url("/models.json"), session_)),
          catalogStore(registry, queue, local.baseURL(), local.url("/v1"),
                       emptyCatalogue ? std::optional(VexoAIModelCatalogDocument{}) : std::nullopt),
          manager(std::make_shared<VexoCreditsAccountManager>(folder / "Morvane", folder / "Ranker", gateway.baseURL(),
                                                              session_, [](const std::string&) {})),
          creditsStore(manager, queue, {}, [](const std::string&) {}) {
        previousDefaults_ = UserDefaults::standard();
        UserDefaults::setStandard(std::make_shared<UserDefaults>("ai-settings", folder / "defaults"));
        catalogue.route("GET", "/models.json", StubResponse::text(404, "not here"));
        local.route("GET", "/api/tags", StubResponse::text(404, "no Ollama"));
        local.route("GET", "/v1/models", StubResponse::text(404, "no LM Studio"));
    }
    ~AISettingsStores() { UserDefaults::setStandard(previousDefaults_); }

    /// Ollama reports these models (its /api/tags body).
    void serveOllama(const std::string& tagsBody) { local.route("GET", "/api/tags", StubResponse::json(200, tagsBody)); }
    /// LM Studio reports these models (its /v1/models body).
    void serveLMStudio(const std::string& modelsBody) {
        local.route("GET", "/v1/models", StubResponse::json(200, modelsBody));
    }
    /// The catalogue download answers with this document.
    void serveCatalogue(const std::string& document) {
        catalogue.route("GET", "/models.json", StubResponse::json(200, document));
    }

    /// Runs the main queue and Qt's events until `done` holds or `seconds` pass.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            queue->drain();
            QCoreApplication::processEvents();
            if (done()) return true;
            queue->waitForJob(std::chrono::milliseconds(5));
        }
        queue->drain();
        QCoreApplication::processEvents();
        return done();
    }

    /// Refreshes the catalogue (with local discovery) and waits for its end.
    bool refreshCatalogue(bool force = true) {
        bool finished = false;
        catalogStore.refresh(force, true, [&finished] { finished = true; });
        return pumpUntil([&finished] { return finished; });
    }

    TempDir folder;
    LoopbackStubServer gateway;
    LoopbackStubServer catalogue;
    LoopbackStubServer local;

private:
    ScopedEnv gatewayVariable_;
    std::shared_ptr<UserDefaults> previousDefaults_;

public:
    std::shared_ptr<ManualMainQueue> queue;

private:
    std::shared_ptr<CurlHTTPSession> session_;

public:
    std::shared_ptr<VexoAIModelRegistry> registry;
    VexoAIModelCatalogStore catalogStore;
    std::shared_ptr<VexoCreditsAccountManager> manager;
    VexoCreditsAccountStore creditsStore;
};

}  // namespace vexo::test
