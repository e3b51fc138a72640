/*
 * Builds a deterministic catalogue in which every model's fields are fixed by its index `i` alone.
 * The eight vendors are added first as provider entries. Each model then takes its vendor from `i`
 * modulo 8 and its name size from `i` / 3, and the remaining cycles on `i` choose its
 * capabilities, price and summary. The same `count` therefore always gives the same document, and
 * the index at the end of each name keeps the ids unique.
 */
#pragma once

// A large AI model catalogue made up for tests, pictures and benchmarks: `count` models from a
// handful of cloud vendors and two local servers, with the mix a real catalogue has (names of
// different lengths, summaries from none to two lines, prices in every class, local models with
// memory figures, all combinations of vision and reasoning).

#include <cstddef>
#include <string>

#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"

namespace vexo::test {

inline VexoAIModelCatalogDocument syntheticModelCatalogue(std::size_t count) {
    struct Vendor {
        const char* provider;
        const char* name;
        const char* family;
        bool local;
    };
    // Entries 4 and 6 are local, so models whose `i` % 8 is 4 or 6 get memory figures and never a
    // price.
    static constexpr Vendor vendors[] = {
        {"openai", "OpenAI", "gpt", false},        {"anthropic", "Anthropic", "claude", false},
        {"google", "Google", "gemini", false},     {"mistral", "Mistral AI", "mistral", false},
        {"ollama", "Meta", "llama", true},         {"deepseek", "DeepSeek", "deepseek", false},
        {"lmstudio", "Alibaba", "qwen", true},     {"xai", "xAI", "grok", false},
    };
    static constexpr const char* sizes[] = {"Mini", "Flash", "Pro", "Ultra", "Nano", "Large"};
    static constexpr const char* summaries[] = {
        "",
        "Fast everyday model for chat and summaries.",
        "Strong reasoning and coding model for complex multi-step work, long documents and careful "
        "analysis across many languages.",
        "Balanced model with vision for screenshots, charts and scanned pages.",
    };
    static constexpr double inputPrices[] = {0, 0.15, 0.35, 0.8, 1.25, 3, 4, 15};

    VexoAIModelCatalogDocument document;
    document.schemaVersion = 2;
    document.catalogVersion = "synthetic-" + std::to_string(count);
    document.updatedAt = "2026-12-01T00:00:00Z";
    document.ttlSeconds = 21600;
    document.source = "synthetic";
    for (const auto& vendor : vendors) {
        VexoAIProviderSpec provider;
        provider.id = vendor.provider;
        provider.name = vendor.name;
        provider.shortName = vendor.name;
        provider.deployment = vendor.local ? "local" : "cloud";
        provider.apiFormat = "openai-compatible";
        provider.defaultBaseUrl = vendor.local ? "http://127.0.0.1:1234/v1" : "https://api.example.com/v1";
        provider.chatPath = "/chat/completions";
        provider.modelsPath = "/models";
        provider.requiresApiKey = !vendor.local;
        document.providers.push_back(provider);
    }
    // Worked example, i = 20: the vendor is index 4 (llama, local), the generation is 1 + (20 / 8)
    // % 9 = 3 and the size is (20 / 3) % 6 = 0, "Mini". The model id is "llama-3-Mini-20".
    for (std::size_t i = 0; i < count; ++i) {
        const Vendor& vendor = vendors[i % std::size(vendors)];
        const std::string generation = std::to_string(1 + i / std::size(vendors) % 9);
        const std::string size = sizes[i / 3 % std::size(sizes)];
        VexoAIModelSpec model;
        model.apiModelId = std::string(vendor.family) + "-" + generation + "-" + size + "-" + std::to_string(i);
        model.id = std::string(vendor.provider) + "/" + model.apiModelId;
        model.providerId = vendor.provider;
        model.displayName = std::string(vendor.name) + " " + vendor.family + " " + generation + " " + size +
                            (i % 5 == 0 ? " Preview Edition" : "") + " #" + std::to_string(i);
        model.family = vendor.family;
        model.vendor = vendor.name;
        model.tier = size;
        model.deployment = vendor.local ? "local" : "cloud";
        model.status = "active";
        // The window is 32k to 256k, and it follows `i` % 8 just as the vendor does, so each
        // vendor's models all share one window.
        model.contextWindow = 32'000 * static_cast<std::int64_t>(1 + i % 8);
        model.capabilities.vision = i % 3 == 0;
        // Vision repeats every 3 models, reasoning every 4 and tool calling every 2, so every
        // combination appears within any 12 models in a row.
        model.capabilities.reasoning = i % 4 == 1 || i % 4 == 2;
        model.capabilities.toolCalling = i % 2 == 0;
        if (vendor.local) {
            VexoAILocalModelSpecs specs;
            // Memory runs from 4 GB up to 26.5 GB in steps of 4.5.
            specs.minRamGb = 4.0 + static_cast<double>(i % 6) * 4.5;
            specs.ollamaTag = std::string(vendor.family) + generation + ":" + std::to_string(i);
            model.localSpecs = specs;
        } else if (i % 7 != 6) {
            VexoAIModelPricing pricing;
            pricing.currency = "USD";
            pricing.inputPer1M = inputPrices[i % std::size(inputPrices)];
            // The output price is four times the price three places further along the table; for i
            // = 0 the input is 0 and the output is 0.8 × 4 = 3.2.
            pricing.outputPer1M = inputPrices[(i + 3) % std::size(inputPrices)] * 4;
            model.pricing = pricing;
        }
        model.tags = {vendor.family, size, i % 2 == 0 ? "chat" : "coding"};
        // The sort order repeats every 50 models, so larger catalogues contain ties.
        model.sortOrder = static_cast<std::int64_t>(i % 50);
        // The summary's first element is always empty, and the second cycles through the four
        // summaries, starting with the empty one.
        model.summary = {"", summaries[i % std::size(summaries)]};
        document.models.push_back(std::move(model));
    }
    return document;
}

}  // namespace vexo::test
