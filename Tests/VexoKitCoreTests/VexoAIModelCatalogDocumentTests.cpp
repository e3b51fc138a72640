/*
 * Exercises the AI model catalogue document through its JSON codec and query methods with gtest.
 * Each test builds JSON with the shared catalogue helpers and decodes it through decodeDocument.
 * The tests then check strict decoding, round-trip encoding that leaves out absent keys, lookups
 * and filtering, RAM-fit bands, free pricing, localized text choice, and which provider base URLs
 * are accepted. The last test holds the catalogue bundled with the kit to the same rules.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CatalogTestSupport.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"
#include "VexoKit/Cloud/VexoAIModelSyncMeta.hpp"
#include "VexoKit/Cloud/VexoKitResources.hpp"

namespace vexo {
namespace {

using test::catalogDocument;
using test::catalogModel;
using test::catalogProvider;

// Turns a decoding failure into an empty optional, so table cases can compare success as a bool.
// Only JSONDecodingError is caught, so any other exception still fails the test.
std::optional<VexoAIModelCatalogDocument> decodeDocument(const Json& j) {
    try {
        return fromJSON<VexoAIModelCatalogDocument>(j);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

// Each case decodes the whole document or rejects it. A fault in the second model alone, as in the
// last case, still rejects everything.
TEST(VexoAIModelCatalogDocument, DecodingRejectsTheWholeDocumentForOneFaultyEntry) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool decodes;
    };
    // The accepting cases show what decoding tolerates: null pricing, a missing license text,
    // unknown keys, empty lists and a negative TTL. The rejecting cases show that aliases, integer
    // and boolean types, a single capability flag, pricing currency, provider description and
    // schemaVersion are all enforced.
    const Case cases[] = {
        {"well formed", [](Json&) {}, true},
        {"pricing null", [](Json& d) { d["models"][0]["pricing"] = nullptr; }, true},
        {"optional texts missing", [](Json& d) { d["models"][0].erase("license"); }, true},
        {"unknown keys",
         [](Json& d) {
             d["extra"] = 1;
             d["models"][0]["more"] = "x";
         },
         true},
        {"empty lists and negative numbers",
         [](Json& d) {
             // A negative ttlSeconds still decodes, so decoding does not check ranges.
             d["ttlSeconds"] = -5;
             d["models"][0]["tags"] = Json::array();
         },
         true},
        {"aliases missing", [](Json& d) { d["models"][0].erase("aliases"); }, false},
        {"aliases null", [](Json& d) { d["models"][0]["aliases"] = nullptr; }, false},
        {"integer as text", [](Json& d) { d["models"][0]["contextWindow"] = "8192"; }, false},
        {"integer with a fraction", [](Json& d) { d["models"][0]["contextWindow"] = 12.5; }, false},
        {"flag as number", [](Json& d) { d["models"][0]["supportsTemperature"] = 1; }, false},
        {"one capability missing", [](Json& d) { d["models"][0]["capabilities"].erase("audioOutput"); }, false},
        {"pricing without currency",
         [](Json& d) {
             // Null pricing passes, but an object without currency fails. Pricing is optional as a
             // whole, yet its currency is required once it is present.
             d["models"][0]["pricing"] = {{"freeTierAvailable", true}};
         },
         false},
        {"provider description missing", [](Json& d) { d["providers"][0].erase("description"); }, false},
        {"schemaVersion missing", [](Json& d) { d.erase("schemaVersion"); }, false},
        {"second model broken", [](Json& d) { d["models"][1].erase("summary"); }, false},
    };
    for (const auto& c : cases) {
        // The document is rebuilt inside the loop, so each change applies to an untouched copy.
        Json doc = catalogDocument({catalogModel("a"), catalogModel("b")}, 3600, "v1", {catalogProvider("openai")});
        c.change(doc);
        EXPECT_EQ(decodeDocument(doc).has_value(), c.decodes) << c.name;
    }
}

// A zero input price decodes to 0.0 and a null output price decodes to an empty optional. The
// plain second model, which lacks these records, encodes with no pricing or releaseDate key at
// all.
TEST(VexoAIModelCatalogDocument, OptionalRecordsDecodeAndEncodeWithoutAbsentKeys) {
    Json model = catalogModel("local-one", "ollama", "local");
    model["pricing"] = {{"currency", "USD"}, {"inputPer1M", 0}, {"outputPer1M", nullptr}, {"freeTierAvailable", false}};
    model["localSpecs"] = {{"minRamGb", 6}, {"quantizations", {"Q4"}}};
    model["performance"] = {{"speedTier", "fast"}, {"qualityScore", 80}};
    const auto doc = decodeDocument(catalogDocument({model, catalogModel("plain")}));
    ASSERT_TRUE(doc);
    const auto& m = doc->models[0];
    ASSERT_TRUE(m.pricing);
    EXPECT_EQ(m.pricing->inputPer1M, 0.0);
    // A null outputPer1M becomes absent, not zero, unlike the explicit 0 for inputPer1M.
    EXPECT_FALSE(m.pricing->outputPer1M);
    EXPECT_EQ(m.localSpecs->minRamGb, 6.0);
    EXPECT_EQ(m.performance->qualityScore, 80);

    const Json encoded = toJSON(doc->models[1]);
    EXPECT_FALSE(encoded.contains("pricing"));
    EXPECT_FALSE(encoded.contains("releaseDate"));
    EXPECT_FALSE(toJSON(*m.pricing).contains("outputPer1M"));
    // Encoding the whole document and decoding it again gives an equal document, so leaving out
    // absent keys loses nothing.
    EXPECT_EQ(decodeDocument(toJSON(*doc)), doc);
}

// A sync record needs only sourceUrl and a known origin, and the other four fields default to
// empty. An origin of cloud is rejected, and so is a record that has only an origin of remote.
TEST(VexoAIModelCatalogDocument, SyncRecordDecoding) {
    const auto minimal = fromJSON<VexoAIModelSyncMeta>(Json{{"sourceUrl", "https://x"}, {"origin", "localCache"}});
    EXPECT_EQ(minimal, (VexoAIModelSyncMeta{std::nullopt, std::nullopt, std::nullopt, "https://x", std::nullopt,
                                            VexoAICatalogOrigin::localCache}));
    EXPECT_THROW(fromJSON<VexoAIModelSyncMeta>(Json{{"sourceUrl", "https://x"}, {"origin", "cloud"}}),
                 JSONDecodingError);
    EXPECT_THROW(fromJSON<VexoAIModelSyncMeta>(Json{{"origin", "remote"}}), JSONDecodingError);
}

// Lookup trims and lowercases the key, then checks id, apiModelId and aliases model by model in
// catalogue order. An alias on an earlier model therefore beats a later model's id. The
// catalogue's own strings are not trimmed, so the alias " spaced" can never match.
TEST(VexoAIModelCatalogDocument, ModelLookupTrimsAndLowercasesTheKeyOnly) {
    Json first = catalogModel("first");
    first["aliases"] = {"shared-name", " spaced"};
    Json second = catalogModel("shared-name");
    Json third = catalogModel("gemma3:12b");
    third["apiModelId"] = "Gemma-API";
    // Dereferences without a check, relying on the helper models being well formed.
    const auto doc = *decodeDocument(catalogDocument({first, second, third}));

    struct Case {
        const char* key;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"  GEMMA3:12B\n", "gemma3:12b"},  // id in capitals, surrounded by white space
        {"gemma-api", "gemma3:12b"},       // apiModelId, lowercased on both sides
        {"shared-name", "first"},          // an alias of an earlier model beats a later id
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"spaced", std::nullopt},   // the catalogue's own texts are not trimmed
        {" spaced", std::nullopt},  // the key is trimmed, so it never equals " spaced"
        {"unknown", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto m = doc.model(c.key);
        EXPECT_EQ(m ? std::optional<std::string>(m->id) : std::nullopt, c.found) << '"' << c.key << '"';
    }
}

// Provider lookup ignores case but not surrounding space. For filteredModels, a null or empty
// string means no filter for provider, deployment and use case. The first flag keeps only la and
// c, the two models with toolCalling. A local filter with both flags leaves nothing, which matches
// the fact that neither local model has vision.
TEST(VexoAIModelCatalogDocument, ProviderLookupAndFilteredModels) {
    Json localA = catalogModel("la", "ollama", "local");
    localA["capabilities"]["toolCalling"] = true;
    // The provider is written "Ollama" here, yet it still passes the "ollama" filter below, so the
    // provider comparison ignores case.
    Json localB = catalogModel("lb", "Ollama", "local");
    localB["recommendedFor"] = {"Chat"};
    Json cloud = catalogModel("c", "openai", "cloud");
    cloud["capabilities"]["vision"] = true;
    cloud["capabilities"]["toolCalling"] = true;
    const auto doc = *decodeDocument(
        catalogDocument({localA, localB, cloud}, 3600, "v1", {catalogProvider("openai"), catalogProvider("ollama")}));

    EXPECT_EQ(doc.provider("OLLAMA")->id, "ollama");
    EXPECT_FALSE(doc.provider(" ollama"));

    auto ids = [](const std::vector<VexoAIModelSpec>& models) {
        std::string out;
        for (const auto& m : models) out += m.id + ",";
        return out;
    };
    EXPECT_EQ(ids(doc.filteredModels(std::nullopt, std::nullopt, std::nullopt, false, false)), "la,lb,c,");
    EXPECT_EQ(ids(doc.filteredModels("", "", "", false, false)), "la,lb,c,");
    EXPECT_EQ(ids(doc.filteredModels("ollama", std::nullopt, std::nullopt, false, false)), "la,lb,");
    EXPECT_EQ(ids(doc.filteredModels(std::nullopt, "LOCAL", std::nullopt, false, false)), "la,lb,");
    // lb is dropped because its recommendedFor holds only "Chat", which does not equal the key
    // "chat". la and c keep the helper's default list, which evidently includes "chat".
    EXPECT_EQ(ids(doc.filteredModels(std::nullopt, std::nullopt, "chat", false, false)), "la,c,");
    EXPECT_EQ(ids(doc.filteredModels(std::nullopt, std::nullopt, std::nullopt, true, false)), "la,c,");
    EXPECT_EQ(ids(doc.filteredModels(std::nullopt, "local", std::nullopt, true, true)), "");
}

// ramFit gives cloud when the deployment is not local (case ignored) or localSpecs is absent. The
// host value is then compared with the recommended figure first and the minimum second: at least
// recommended is comfortable, at least minimum is tight, anything lower exceeds. With no figures
// the bands sit at 8 and 12, where 12 equals 1.5 × 8. With inverted figures, 10 is comfortable
// despite a minimum of 16, while 9 exceeds.
TEST(VexoAIModelCatalogDocument, RamFitBands) {
    auto model = [](const char* deployment, std::optional<VexoAILocalModelSpecs> specs) {
        VexoAIModelSpec m;
        m.deployment = deployment;
        m.localSpecs = specs;
        return m;
    };
    const VexoAILocalModelSpecs noFigures{};
    VexoAILocalModelSpecs inverted{};
    inverted.minRamGb = 16;
    inverted.recommendedRamGb = 10;
    VexoAILocalModelSpecs minimumOnly{};
    minimumOnly.minRamGb = 20;

    struct Case {
        VexoAIModelSpec model;
        double host;
        VexoAIRamFit fit;
    };
    const Case cases[] = {
        {model("local", noFigures), 12, VexoAIRamFit::comfortable},
        {model("local", noFigures), 11.9, VexoAIRamFit::tight},
        {model("local", noFigures), 8, VexoAIRamFit::tight},
        {model("local", noFigures), 7.9, VexoAIRamFit::exceeds},
        {model("Local", noFigures), 64, VexoAIRamFit::comfortable},
        {model("local", std::nullopt), 64, VexoAIRamFit::cloud},
        {model("cloud", noFigures), 64, VexoAIRamFit::cloud},
        {model("local", inverted), 10, VexoAIRamFit::comfortable},  // recommended is tested first
        {model("local", inverted), 9, VexoAIRamFit::exceeds},
        {model("local", minimumOnly), 29, VexoAIRamFit::tight},  // recommended = 1.5 × 20
        {model("local", minimumOnly), 30, VexoAIRamFit::comfortable},
    };
    for (const auto& c : cases) EXPECT_EQ(c.model.ramFit(c.host), c.fit) << c.model.deployment << " " << c.host;
}

// isFree holds when every price is absent, and also with a zero first price even though a later
// field is 5.0. It fails with a price of 0.01. Localized text takes the Turkish string for tr and
// English for other languages, falling back to the other string when the chosen one is empty. A
// single space counts as non-empty.
TEST(VexoAIModelCatalogDocument, FreePricingAndTextChoice) {
    const VexoAIModelPricing bothAbsent{"USD", {}, {}, {}, {}, {}, {}, false};
    const VexoAIModelPricing zeroInput{"USD", 0.0, {}, 5.0, {}, {}, {}, false};
    const VexoAIModelPricing paid{"USD", 0.01, {}, {}, {}, {}, {}, true};
    EXPECT_TRUE(bothAbsent.isFree());
    EXPECT_TRUE(zeroInput.isFree());
    EXPECT_FALSE(paid.isFree());

    const VexoAILocalizedText text{"", "English"};
    EXPECT_EQ(text.resolved(VexoLanguage::tr), "English");
    EXPECT_EQ((VexoAILocalizedText{"Türkçe", ""}).resolved(VexoLanguage::en), "Türkçe");
    EXPECT_EQ((VexoAILocalizedText{"Türkçe", "English"}).resolved(VexoLanguage::de), "English");
    EXPECT_EQ((VexoAILocalizedText{" ", "English"}).resolved(VexoLanguage::tr), " ");
    // Lists follow the same rule: an empty Turkish list falls back to the English one.
    EXPECT_EQ((VexoAILocalizedList{{}, {"a"}}).resolved(VexoLanguage::tr), std::vector<std::string>{"a"});
}

TEST(VexoAIModelCatalogDocument, ProviderBaseURLCarriesAKeyOnlyOverHTTPSOrToLoopback) {
    const struct {
        const char* url;
        bool withKey;
        bool withoutKey;
    } cases[] = {
        {"https://api.example.com/v1", true, true},
        {"HTTPS://API.EXAMPLE.COM", true, true},
        {"http://127.0.0.1:11434", true, true},
        {"http://127.8.0.1:1234/v1", true, true},
        {"http://localhost:1234/v1", true, true},
        {"http://[::1]:8080", true, true},
        {"http://192.168.1.20:1234/v1", false, true},
        {"http://api.example.com/v1", false, true},
        {"http://127.0.0.1@evil.example/v1", false, true},
        {"http://127.0.0.1.evil.example/", false, true},
        {"ftp://127.0.0.1/", false, false},
        {"file:///etc/passwd", false, false},
        {"not a url", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        VexoAIProviderSpec provider;
        provider.defaultBaseUrl = c.url;
        EXPECT_EQ(provider.trustedBaseURL().has_value(), c.withKey) << c.url;
        EXPECT_EQ(provider.trustedBaseURL(false).has_value(), c.withoutKey) << c.url;
    }
}

// The bundled default catalogue must exist as json, decode under the strict rules above, list at
// least one model, and give every provider a base URL that trustedBaseURL accepts with its
// default. A request for a plist variant returns nothing.
TEST(VexoAIModelCatalogDocument, TheKitResourceIsACatalogue) {
    const auto resource = VexoKitResources::data("ai-models-default", "json");
    ASSERT_TRUE(resource);
    const auto doc = decodeDocument(Json::parse(*resource));
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->models.empty());
    for (const auto& provider : doc->providers) EXPECT_TRUE(provider.trustedBaseURL()) << provider.id;
    EXPECT_FALSE(VexoKitResources::data("ai-models-default", "plist"));
}

}  // namespace
}  // namespace vexo
