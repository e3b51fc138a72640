/*
 * Maps each provider to its display name, default chat URL and default model by switch. The
 * credits entries read the account manager's settings at each call, so they follow changes to
 * those settings.
 */
#include "VexoKit/Cloud/VexoAIProvider.hpp"

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::string displayName(VexoAIProvider provider, VexoLanguage language) {
    switch (provider) {
        case VexoAIProvider::ollamaLocal:
            return vexoText("Local Ollama (100% Offline)", "Yerel Ollama (%100 Çevrimdışı)", language);
        case VexoAIProvider::openAI:
            return vexoText("OpenAI-Compatible (BYO Key)", "OpenAI Uyumlu (Kendi Anahtarın)", language);
        case VexoAIProvider::morvaneCredits: {
            const std::string host = VexoCreditsAccountManager::portalHost();
            return vexoText("Morvane Credits (" + host + ")", "Morvane Kredisi (" + host + ")", language);
        }
    }
    // Reached only for a value outside the three enumerators, and gives the empty string.
    return {};
}

std::string displayName(VexoAIProvider provider) {
    return displayName(provider, VexoLanguage::current());
}

std::string defaultEndpoint(VexoAIProvider provider) {
    switch (provider) {
        case VexoAIProvider::ollamaLocal:
            // The Ollama default is a fixed loopback address with the chat path, written out here
            // rather than taken from the registry's base URL constant.
            return "http://127.0.0.1:11434/api/chat";
        case VexoAIProvider::openAI:
            return std::string(openAIChatCompletionsURL);
        case VexoAIProvider::morvaneCredits:
            // The gateway base comes from resolvedGatewayURL with no override, and the chat path
            // is appended to it.
            return VexoCreditsAccountManager::resolvedGatewayURL(std::nullopt) + std::string(gatewayChatCompletionsPath);
    }
    return {};
}

std::string_view defaultModel(VexoAIProvider provider) {
    switch (provider) {
        case VexoAIProvider::ollamaLocal:
            return "llama3.2";
        case VexoAIProvider::openAI:
            return "gpt-4o-mini";
        case VexoAIProvider::morvaneCredits:
            return "morvane-auto";
    }
    return {};
}

}  // namespace vexo
