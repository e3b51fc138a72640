/*
 * Checks how the localization store resolves a string. It uses built-in English and Turkish text,
 * then JSON packs from registered folders, the custom folder and the shared folder under
 * XDG_DATA_HOME. Lookups follow parent-language fallbacks, templates with numbered placeholders
 * and per-language caching. A loaded override pack beats every language. The fixture points
 * XDG_DATA_HOME at a temporary folder, so each test writes its own packs and a new store sees only
 * those.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KitTestSupport.hpp"
#include "VexoKit/Localization/VexoLocalizationPack.hpp"
#include "VexoKit/Localization/VexoLocalizationStore.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::writeFile;

/// A temporary data home holding the suite's pack folders.
class LocalizationStoreTest : public ::testing::Test {
protected:
    std::filesystem::path shared() const { return VexoLocalizationStore::sharedSuiteLocalizationsDirectory(); }
    std::filesystem::path custom() const { return VexoLocalizationStore::customLanguagePacksDirectory(); }

    // Serialises a pack as indented JSON. Its code is always "xx", so the store goes by the file
    // name, not by the code inside, when it picks a language.
    static std::string pack(const std::map<std::string, std::string>& strings,
                            const std::map<std::string, std::string>& templates = {}) {
        VexoLocalizationPack p;
        p.code = "xx";
        p.strings = strings;
        p.templates = templates;
        return toJSON(p).dump(2);
    }

    // Resolves English text without a key. The Turkish text defaults to "TR", so tests that do not
    // care about Turkish need not pass one.
    std::string text(VexoLocalizationStore& store, const char* en, VexoLanguage language, const char* tr = "TR") {
        return store.resolve(std::nullopt, en, tr, language);
    }

    TempDir dir_;
    // Declared after dir_, so it is built once the temporary folder exists, and it points
    // XDG_DATA_HOME at that folder's data subfolder.
    ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() / "data").string()};
};

TEST_F(LocalizationStoreTest, DirectoriesFollowTheDataHome) {
    EXPECT_EQ(shared(), dir_.path() / "data" / "Morvane" / "Localizations");
    EXPECT_EQ(custom(), dir_.path() / "data" / "Morvane" / "Localizations" / "Custom");
}

TEST_F(LocalizationStoreTest, WithoutPacksEveryLanguageButTurkishShowsEnglish) {
    VexoLocalizationStore store;
    for (VexoLanguage language : VexoLanguage::allCases()) {
        const std::string expected = language == VexoLanguage::tr ? "Merhaba" : "Hello";
        EXPECT_EQ(store.resolve(std::nullopt, "Hello", "Merhaba", language), expected) << language.rawValue();
    }
    // An empty Turkish text falls back to the English one.
    EXPECT_EQ(store.resolve(std::nullopt, "Hello", "", VexoLanguage::tr), "Hello");
}

TEST_F(LocalizationStoreTest, PackPrecedenceAndParentFallbacks) {
    writeFile(shared() / "de.json", pack({{"Save", "Speichern (shared)"}, {"Quit", "Beenden"}, {"Open", ""}}));
    writeFile(custom() / "de.json", pack({{"Save", "Sichern"}, {"Open", ""}}));
    // {0} and {1} match any text, so "Fan 2: 1800 RPM" becomes "Ventoinha 2: 1800 RPM" below, with
    // the values carried over.
    writeFile(shared() / "pt-BR.json", pack({{"Save", "Salvar"}}, {{"Fan {0}: {1} RPM", "Ventoinha {0}: {1} RPM"}}));
    writeFile(shared() / "pt-PT.json", pack({{"Quit", "Sair (PT)"}}));
    writeFile(shared() / "zh-Hans.json", pack({{"Save", "保存"}}));
    // Packs for English and Turkish are never read.
    writeFile(shared() / "en.json", pack({{"Save", "Store"}}));
    writeFile(shared() / "tr.json", pack({{"Save", "Kaydet (pack)"}}));

    VexoLocalizationStore store;
    EXPECT_EQ(text(store, "Save", VexoLanguage::de), "Sichern");      // custom over shared
    EXPECT_EQ(text(store, "Quit", VexoLanguage::de), "Beenden");      // found only in shared
    EXPECT_EQ(text(store, "Open", VexoLanguage::de), "Open");         // empty values never translate
    EXPECT_EQ(text(store, "Save", VexoLanguage::ptPT), "Salvar");     // pt-PT → pt-BR
    EXPECT_EQ(text(store, "Quit", VexoLanguage::ptPT), "Sair (PT)");  // its own pack first
    EXPECT_EQ(text(store, "Fan 2: 1800 RPM", VexoLanguage::ptPT), "Ventoinha 2: 1800 RPM");
    EXPECT_EQ(text(store, "Quit", VexoLanguage::ptBR), "Quit");    // pt-BR has no parent
    EXPECT_EQ(text(store, "Save", VexoLanguage::zhHant), "保存");  // zh-Hant → zh-Hans
    EXPECT_EQ(text(store, "Save", VexoLanguage::en), "Save");
    EXPECT_EQ(text(store, "Save", VexoLanguage::tr, "Kaydet"), "Kaydet");
    EXPECT_EQ(text(store, "Save", VexoLanguage::fr), "Save");
}

TEST_F(LocalizationStoreTest, CompressedPacksCountAsUnreadable) {
    // The .lzfse file beside fr.json is ignored and the plain file still serves French. Italian
    // has only a compressed file, so it falls back to English.
    writeFile(shared() / "fr.json.lzfse", "bvx2 not really compressed");
    writeFile(shared() / "fr.json", pack({{"Save", "Enregistrer"}}));
    writeFile(shared() / "it.json.lzfse", "bvx2");
    VexoLocalizationStore store;
    EXPECT_EQ(text(store, "Save", VexoLanguage::fr), "Enregistrer");
    EXPECT_EQ(text(store, "Save", VexoLanguage::it), "Save");
}

TEST_F(LocalizationStoreTest, PacksAboveTheCapCountAsUnreadableWithoutBeingRead) {
    // One byte past maxPackBytes, written sparse. The byte count checked at the end proves that
    // neither this file nor the large override file was read at all.
    test::writeSparseFile(shared() / "fr.json", VexoLocalizationStore::maxPackBytes + 1);
    writeFile(dir_ / "fr.json", pack({{"Save", "Enregistrer"}}));  // a registered folder, read first
    test::writeSparseFile(dir_ / "overrides.json", 100'000'000);
    const auto before = test::bytesReadSoFar();
    VexoLocalizationStore store({dir_.path()});
    EXPECT_EQ(text(store, "Save", VexoLanguage::fr), "Enregistrer");
    EXPECT_THROW(store.loadJSONPack(dir_ / "overrides.json"), std::filesystem::filesystem_error);
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);
}

TEST_F(LocalizationStoreTest, DocumentsReadAsPacksOrBareMaps) {
    // A bare map.
    writeFile(shared() / "es.json", R"({"Save": "Guardar", "Quit": ""})");
    // A pack whose strings and templates are empty is tried as a bare map, which fails
    // here because "strings" is not a string.
    writeFile(shared() / "sv.json", R"({"code": "sv", "strings": {}, "Save": "Spara"})");
    // A key of the wrong type spoils the pack; as a bare map it works when all values are strings.
    writeFile(shared() / "nl.json", R"({"code": 7, "Save": "Opslaan"})");
    writeFile(shared() / "fi.json", R"({"code": "fi", "isRTL": "no", "Save": "Tallenna"})");
    // Malformed JSON and a folder in place of a file contribute nothing.
    writeFile(shared() / "da.json", R"({"Save": "Gem")");
    std::filesystem::create_directories(shared() / "pl.json");

    VexoLocalizationStore store;
    EXPECT_EQ(text(store, "Save", VexoLanguage::es), "Guardar");
    // An empty value in a bare map is skipped, just as in a pack.
    EXPECT_EQ(text(store, "Quit", VexoLanguage::es), "Quit");
    EXPECT_EQ(text(store, "Save", VexoLanguage::sv), "Save");
    EXPECT_EQ(text(store, "Save", VexoLanguage::nl), "Save");
    EXPECT_EQ(text(store, "Save", VexoLanguage::fi), "Tallenna");
    EXPECT_EQ(text(store, "Save", VexoLanguage::da), "Save");
    EXPECT_EQ(text(store, "Save", VexoLanguage::pl), "Save");
}

TEST_F(LocalizationStoreTest, KeysComeBeforeEnglishText) {
    writeFile(shared() / "de.json", pack({{"menu.save", "Sichern"}, {"Save", "Speichern"}}));
    VexoLocalizationStore store;
    // The key is looked up before the English text, so "menu.save" wins. An unknown key falls back
    // to the English text "Save".
    EXPECT_EQ(store.string("menu.save", "Save", "Kaydet", VexoLanguage::de), "Sichern");
    EXPECT_EQ(store.string("menu.other", "Save", "Kaydet", VexoLanguage::de), "Speichern");
}

TEST_F(LocalizationStoreTest, CatalogsAreCachedUntilReloaded) {
    writeFile(shared() / "de.json", pack({{"Save", "Speichern"}}));
    VexoLocalizationStore store;
    // This fixes German's catalog, and the rewrite that follows stays unseen until reloadCatalogs
    // empties the cache.
    store.preloadIfNeeded(VexoLanguage::de);
    writeFile(shared() / "de.json", pack({{"Save", "Sichern"}}));
    EXPECT_EQ(text(store, "Save", VexoLanguage::de), "Speichern");
    store.reloadCatalogs();
    EXPECT_EQ(text(store, "Save", VexoLanguage::de), "Sichern");

    // A language without packs is cached as empty too.
    EXPECT_EQ(text(store, "Save", VexoLanguage::ko), "Save");
    writeFile(shared() / "ko.json", pack({{"Save", "저장"}}));
    EXPECT_EQ(text(store, "Save", VexoLanguage::ko), "Save");
    store.reloadCatalogs();
    EXPECT_EQ(text(store, "Save", VexoLanguage::ko), "저장");
}

TEST_F(LocalizationStoreTest, RegisteredDirectoriesWinLatestFirst) {
    const auto first = dir_ / "first";
    const auto second = dir_ / "second";
    writeFile(custom() / "de.json", pack({{"Save", "Custom"}, {"Quit", "Custom-Beenden"}}));
    writeFile(first / "de.json", pack({{"Save", "First"}, {"Open", "First-Öffnen"}}));
    writeFile(second / "de.json", pack({{"Save", "Second"}}));

    VexoLocalizationStore store({first});
    // Keys merge across folders: first beats the custom folder for Save, yet Quit, which first
    // lacks, still comes from the custom pack.
    EXPECT_EQ(text(store, "Save", VexoLanguage::de), "First");
    EXPECT_EQ(text(store, "Quit", VexoLanguage::de), "Custom-Beenden");

    store.registerSearchDirectory(second);  // empties the cache
    // The later registration now wins Save, while first still supplies Open.
    EXPECT_EQ(text(store, "Save", VexoLanguage::de), "Second");
    EXPECT_EQ(text(store, "Open", VexoLanguage::de), "First-Öffnen");

    // Registering again does not move it, but the cache is emptied all the same.
    writeFile(first / "de.json", pack({{"Save", "First again"}, {"Open", "Öffnen"}}));
    store.registerSearchDirectory(first);
    EXPECT_EQ(text(store, "Save", VexoLanguage::de), "Second");
    EXPECT_EQ(text(store, "Open", VexoLanguage::de), "Öffnen");
}

TEST_F(LocalizationStoreTest, CustomOverridesBeatEveryLanguage) {
    writeFile(shared() / "de.json", pack({{"Save", "Speichern"}}));
    writeFile(dir_ / "overrides.json", R"({"Save": "Keep", "Quit": "", "menu.quit": "Leave"})");
    VexoLocalizationStore store;
    // The override document applies to every language, English and Turkish included, ahead of any
    // pack.
    store.loadJSONPack(dir_ / "overrides.json");
    for (VexoLanguage language : {VexoLanguage::en, VexoLanguage::tr, VexoLanguage::de, VexoLanguage::ja}) {
        EXPECT_EQ(text(store, "Save", language), "Keep") << language.rawValue();
    }
    EXPECT_EQ(text(store, "Quit", VexoLanguage::tr, "Çık"), "Çık");  // empty override: the lookup goes on
    EXPECT_EQ(store.string("menu.quit", "Quit", "Çık", VexoLanguage::tr), "Leave");

    // A pack document gives its strings; its templates are not used.
    writeFile(dir_ / "pack.json", pack({{"Quit", "Exit"}}, {{"Fan {0}", "Fan #{0}"}}));
    store.loadJSONPack(dir_ / "pack.json");
    EXPECT_EQ(text(store, "Quit", VexoLanguage::en), "Exit");
    EXPECT_EQ(text(store, "Save", VexoLanguage::en), "Save");  // replaced as a whole
    EXPECT_EQ(text(store, "Fan 1", VexoLanguage::en), "Fan 1");

    // Failures throw and keep the previous overrides.
    writeFile(dir_ / "bad.json", R"({"Quit": 1, "strings": 2})");
    writeFile(dir_ / "packed.json.lzfse", R"({"Quit": "Zip"})");
    EXPECT_THROW(store.loadJSONPack(dir_ / "bad.json"), JSONDecodingError);
    // A missing file and a compressed one throw filesystem errors rather than decoding errors.
    EXPECT_THROW(store.loadJSONPack(dir_ / "missing.json"), std::filesystem::filesystem_error);
    EXPECT_THROW(store.loadJSONPack(dir_ / "packed.json.lzfse"), std::filesystem::filesystem_error);
    EXPECT_EQ(text(store, "Quit", VexoLanguage::en), "Exit");

    // With the overrides cleared, English text resolves to itself again.
    store.clearCustomPack();
    EXPECT_EQ(text(store, "Quit", VexoLanguage::en), "Quit");
}

TEST_F(LocalizationStoreTest, VexoTextUsesTheSharedStore) {
    writeFile(shared() / "de.json", pack({}, {{"Fan {0}: {1} RPM", "Lüfter {0}: {1} U/min"}}));
    // Reloading the process-wide store before and after keeps this test's pack from leaking into
    // other tests that use it.
    VexoLocalizationStore::shared().reloadCatalogs();
    // vexoText takes the English text and then the Turkish one. The German template matches the
    // English one.
    EXPECT_EQ(vexoText("Fan 2: 1800 RPM", "Fan 2: 1800 RPM", VexoLanguage::de), "Lüfter 2: 1800 U/min");
    EXPECT_EQ(vexoText("Fan 2: 1800 RPM", "Fan 2: 1800 d/dk", VexoLanguage::tr), "Fan 2: 1800 d/dk");
    // For English, the empty Turkish text makes no difference.
    EXPECT_EQ(vexoText("Fan 2: 1800 RPM", "", VexoLanguage::en), "Fan 2: 1800 RPM");
    VexoLocalizationStore::shared().reloadCatalogs();
}

TEST(VexoLocalizationPack, EncodesAllKeysAndDecodesMissingOnesAsEmpty) {
    VexoLocalizationPack p{"de", "Deutsch", "German", false, {{"Save", "Speichern"}}, {{"Fan {0}", "Lüfter {0}"}}};
    const Json json = toJSON(p);
    // Each of the six fields is encoded as its own key.
    EXPECT_EQ(json.size(), 6u);
    EXPECT_EQ(fromJSON<VexoLocalizationPack>(json), p);
    // Missing keys decode as empty strings, false and empty maps, and unknown keys such as "extra"
    // are ignored.
    EXPECT_EQ(fromJSON<VexoLocalizationPack>(Json::parse(R"({"strings": {"a": "b"}, "extra": 1})")),
              (VexoLocalizationPack{"", "", "", false, {{"a", "b"}}, {}}));
    // A wrong type in any field, nested string values included, throws JSONDecodingError, and so
    // does a document that is not an object.
    EXPECT_THROW(fromJSON<VexoLocalizationPack>(Json::parse(R"({"isRTL": "yes"})")), JSONDecodingError);
    EXPECT_THROW(fromJSON<VexoLocalizationPack>(Json::parse(R"({"strings": {"a": 1}})")), JSONDecodingError);
    EXPECT_THROW(fromJSON<VexoLocalizationPack>(Json::parse(R"([1])")), JSONDecodingError);
}

}  // namespace
}  // namespace vexo
