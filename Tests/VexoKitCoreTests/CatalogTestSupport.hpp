/*
 * Builds small JSON catalogue documents for the AI model catalogue tests. catalogModel and
 * catalogProvider each produce one filled-in entry from an id, with every other field fixed.
 * catalogDocument wraps lists of them with the top-level version, time-to-live and source fields.
 * Tests pass the result to the catalogue code to parse, so every field a model or provider entry
 * needs is present.
 */
#pragma once

// Small catalogue documents for the AI model catalogue tests.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo::test {

// The id also serves as apiModelId, and the display name is "Model " plus the id. Only the
// provider and deployment vary. Every capability is false except streaming and systemPrompt.
// Localised texts are given under both "tr" and "en", and the list fields are empty arrays rather
// than missing.
inline nlohmann::json catalogModel(const std::string& id, const std::string& providerId = "openai",
                                   const std::string& deployment = "cloud") {
    return {{"id", id},
            {"providerId", providerId},
            {"apiModelId", id},
            {"aliases", nlohmann::json::array()},
            {"displayName", "Model " + id},
            {"family", "family"},
            {"vendor", "vendor"},
            {"tier", "small"},
            {"deployment", deployment},
            {"status", "active"},
            {"contextWindow", 8192},
            {"maxOutputTokens", 4096},
            {"defaultMaxOutputTokens", 1024},
            {"defaultTemperature", 0.7},
            {"supportsTemperature", true},
            {"usesMaxCompletionTokens", false},
            {"modalities", {{"input", {"text"}}, {"output", {"text"}}}},
            {"capabilities",
             {{"toolCalling", false},
              {"parallelToolCalling", false},
              {"vision", false},
              {"reasoning", false},
              {"structuredOutputs", false},
              {"jsonMode", false},
              {"streaming", true},
              {"systemPrompt", true},
              {"promptCaching", false},
              {"webSearch", false},
              {"computerUse", false},
              {"codeExecution", false},
              {"pdfInput", false},
              {"audioInput", false},
              {"audioOutput", false}}},
            {"reasoningEffortLevels", nlohmann::json::array()},
            {"recommendedFor", {"chat"}},
            {"tags", nlohmann::json::array()},
            {"sortOrder", 1},
            {"summary", {{"tr", "özet"}, {"en", "summary"}}},
            {"strengths", {{"tr", {"güçlü"}}, {"en", {"strong"}}}},
            {"limitations", {{"tr", nlohmann::json::array()}, {"en", nlohmann::json::array()}}}};
}

// The provider's name and short name both repeat its id, and only the default base URL can be
// changed. Authentication is a bearer token in the Authorization header, and an API key is
// required.
inline nlohmann::json catalogProvider(const std::string& id,
                                      const std::string& baseURL = "https://api.example.com/v1") {
    return {{"id", id},
            {"name", id},
            {"shortName", id},
            {"deployment", "cloud"},
            {"apiFormat", "openai-compatible"},
            {"defaultBaseUrl", baseURL},
            {"chatPath", "/chat/completions"},
            {"modelsPath", "/models"},
            {"authType", "bearer"},
            {"authHeader", "Authorization"},
            {"requiresApiKey", true},
            {"apiKeyPrefix", "sk-"},
            {"website", "https://example.com"},
            {"apiKeyUrl", "https://example.com/keys"},
            {"docsUrl", "https://example.com/docs"},
            {"status", "active"},
            {"accentColor", "#FFFFFF"},
            {"sortOrder", 1},
            {"description", {{"tr", "açıklama"}, {"en", "description"}}}};
}

// The schema version is fixed at 2, while the catalogue version and ttlSeconds can be overridden
// per test. Providers default to an empty list, so a document can hold models whose provider it
// does not define.
inline nlohmann::json catalogDocument(std::vector<nlohmann::json> models, std::int64_t ttlSeconds = 3600,
                                      const std::string& version = "v1", std::vector<nlohmann::json> providers = {}) {
    return {{"schemaVersion", 2},       {"catalogVersion", version}, {"updatedAt", "2026-12-01T00:00:00Z"},
            {"ttlSeconds", ttlSeconds}, {"source", "test"},          {"providers", providers},
            {"models", models}};
}

}  // namespace vexo::test
