#pragma once

#include <array>
#include <string>
#include <string_view>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Where a chat request goes: a local Ollama server, an OpenAI-compatible chat-completions
/// endpoint reached with the user's own key, or the maker's credits gateway. The raw value is the
/// identifier and the JSON form.
enum class VexoAIProvider { ollamaLocal, openAI, morvaneCredits };

template <>
struct EnumTraits<VexoAIProvider> {
    static constexpr std::array cases{
        EnumCase{VexoAIProvider::ollamaLocal, "ollamaLocal"},
        EnumCase{VexoAIProvider::openAI, "openAI"},
        EnumCase{VexoAIProvider::morvaneCredits, "morvaneCredits"},
    };
};

/// OpenAI's chat-completions address, the OpenAI-compatible provider's default endpoint.
inline constexpr std::string_view openAIChatCompletionsURL = "https://api.openai.com/v1/chat/completions";
/// The credits gateway's chat path, after its base address.
inline constexpr std::string_view gatewayChatCompletionsPath = "/v1/ai/chat/completions";

/// The provider's name in `language` (the credits provider names the account portal's host).
std::string displayName(VexoAIProvider provider, VexoLanguage language);
/// The same in the interface language of the moment.
std::string displayName(VexoAIProvider provider);
/// The chat URL a configuration gets when it names none. The gateway's follows the gateway
/// setting in effect at the call.
std::string defaultEndpoint(VexoAIProvider provider);
std::string_view defaultModel(VexoAIProvider provider);

}  // namespace vexo
