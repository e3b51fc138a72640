/*
 * Resolves user-visible text per language from custom overrides, from per-language catalogs merged
 * out of pack files, and finally from English. resolve asks overrideFor first, then catalog, which
 * returns a cached catalog or builds one with loadCatalogFromDisk over candidateDirectories. One
 * mutex guards the overrides, the cache and the registered directories, while disk reads run
 * outside it. registerSearchDirectory and reloadCatalogs empty the cache so that the next catalog
 * call rereads the files; loadJSONPack and clearCustomPack only replace the overrides.
 */
#include "VexoKit/Localization/VexoLocalizationStore.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "VexoKit/Localization/VexoLocalizationPack.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {

namespace {

// The extension is lowercased byte by byte, so ".LZFSE" also counts; extension() gives only the
// last suffix, ".lzfse" for "fr.json.lzfse".
bool hasLZFSEExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".lzfse";
}

/// An object whose every value is a string.
std::optional<LoadedLanguageCatalog::StringMap> bareMap(const Json& json) {
    // One non-string value rejects the whole map, so a pack document with its "isRTL" flag or a
    // nested "strings" object falls through to packDocument.
    if (!json.is_object()) return std::nullopt;
    LoadedLanguageCatalog::StringMap out;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return std::nullopt;
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

// Both kinds of decode error become none, so callers can try the other document shape or skip the
// file.
std::optional<VexoLocalizationPack> packDocument(const Json& json) {
    try {
        return fromJSON<VexoLocalizationPack>(json);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Empty translations are skipped so they cannot hide a non-empty one merged from a lower-priority
// directory; for equal keys the later value wins.
template <class Map>
void mergeNonEmpty(LoadedLanguageCatalog::StringMap& into, const Map& from) {
    for (const auto& [key, value] : from) {
        if (!value.empty()) into.insert_or_assign(key, value);
    }
}

}  // namespace

// A function-local static is created on first use, and its initialization is thread-safe.
VexoLocalizationStore& VexoLocalizationStore::shared() {
    static VexoLocalizationStore store;
    return store;
}

VexoLocalizationStore::VexoLocalizationStore(std::vector<std::filesystem::path> searchDirectories)
    : extraSearchDirectories_(std::move(searchDirectories)) {}

std::filesystem::path VexoLocalizationStore::sharedSuiteLocalizationsDirectory() {
    return AppDirectories::suiteDirectory() / "Localizations";
}

std::filesystem::path VexoLocalizationStore::customLanguagePacksDirectory() {
    return sharedSuiteLocalizationsDirectory() / "Custom";
}

std::optional<std::string> VexoLocalizationStore::overrideFor(std::optional<std::string_view> key,
                                                              std::string_view en) const {
    std::lock_guard guard(lock_);
    if (customOverrides_.empty()) return std::nullopt;
    // The key is checked before the English text; an empty override counts as absent, so it cannot
    // blank a text.
    if (key) {
        if (auto it = customOverrides_.find(*key); it != customOverrides_.end() && !it->second.empty())
            return it->second;
    }
    if (auto it = customOverrides_.find(en); it != customOverrides_.end() && !it->second.empty()) return it->second;
    return std::nullopt;
}

std::string VexoLocalizationStore::resolve(std::optional<std::string_view> key, std::string_view en,
                                           std::string_view tr, VexoLanguage language) {
    if (auto custom = overrideFor(key, en)) return std::move(*custom);
    if (language == VexoLanguage::en) return std::string(en);
    // Turkish comes from the call itself; an empty tr falls back to English without touching any
    // pack.
    if (language == VexoLanguage::tr) return std::string(tr.empty() ? en : tr);
    // catalog may read files on the first use of a language. Example: ptPT with no entry tries
    // ptBR's catalog next and, failing that, returns en.
    if (auto text = catalog(language)->lookup(key, en)) return std::move(*text);
    if (auto parent = language.fallbackParent()) {
        if (auto text = catalog(*parent)->lookup(key, en)) return std::move(*text);
    }
    return std::string(en);
}

void VexoLocalizationStore::preloadIfNeeded(VexoLanguage language) {
    // English and Turkish never consult packs, so loading their catalogs would only cost disk
    // reads.
    if (language == VexoLanguage::en || language == VexoLanguage::tr) return;
    catalog(language);
}

void VexoLocalizationStore::registerSearchDirectory(const std::filesystem::path& directory) {
    std::lock_guard guard(lock_);
    if (std::find(extraSearchDirectories_.begin(), extraSearchDirectories_.end(), directory) ==
        extraSearchDirectories_.end()) {
        extraSearchDirectories_.insert(extraSearchDirectories_.begin(), directory);
    }
    // The cache is cleared in every case, so the next catalog call rereads every language with the
    // current directory list.
    loadedCatalogs_.clear();
}

void VexoLocalizationStore::loadJSONPack(const std::filesystem::path& file) {
    std::string bytes;
    // The error code covers both an unreadable file and one over maxPackBytes; it is rethrown with
    // the path attached.
    if (auto error = FileContents::read(file, bytes, maxPackBytes)) {
        throw std::filesystem::filesystem_error("cannot read language pack", file, error);
    }
    // This check comes after the read, so a missing LZFSE file reports the read error rather than
    // not_supported.
    if (hasLZFSEExtension(file)) {
        throw std::filesystem::filesystem_error("LZFSE-compressed packs cannot be decompressed on this platform", file,
                                                std::make_error_code(std::errc::not_supported));
    }
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing.
    const Json json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) throw JSONDecodingError("language pack is not valid JSON");
    LoadedLanguageCatalog::StringMap overrides;
    // The bare map is tried first; from a pack document only "strings" becomes overrides, and its
    // templates are not used.
    if (auto map = bareMap(json)) {
        overrides = std::move(*map);
    } else if (auto pack = packDocument(json)) {
        overrides.insert(pack->strings.begin(), pack->strings.end());
    } else {
        throw JSONDecodingError("language pack is neither a string map nor a pack document");
    }
    // The lock is taken only for the swap, so any throw above leaves the previous overrides in
    // place.
    std::lock_guard guard(lock_);
    customOverrides_ = std::move(overrides);
}

void VexoLocalizationStore::clearCustomPack() {
    std::lock_guard guard(lock_);
    customOverrides_.clear();
}

void VexoLocalizationStore::reloadCatalogs() {
    std::lock_guard guard(lock_);
    loadedCatalogs_.clear();
}

std::shared_ptr<const LoadedLanguageCatalog> VexoLocalizationStore::catalog(VexoLanguage language) {
    const std::string code(language.rawValue());
    {
        std::lock_guard guard(lock_);
        if (auto it = loadedCatalogs_.find(code); it != loadedCatalogs_.end()) return it->second;
    }
    auto loaded = loadCatalogFromDisk(code);  // without the lock: files are read and templates compiled
    // Two threads that miss together both load; the last store wins, and each caller still gets
    // the catalog it loaded.
    std::lock_guard guard(lock_);
    loadedCatalogs_[code] = loaded;
    return loaded;
}

std::vector<std::filesystem::path> VexoLocalizationStore::candidateDirectories() const {
    std::vector<std::filesystem::path> dirs;
    {
        std::lock_guard guard(lock_);
        dirs = extraSearchDirectories_;
    }
    // The suite directories come after the registered ones, Custom before shared, so the shared
    // directory has the lowest priority.
    dirs.push_back(customLanguagePacksDirectory());
    // A Linux build has no application bundle, so there is no bundled resource directory.
    dirs.push_back(sharedSuiteLocalizationsDirectory());
    return dirs;
}

std::shared_ptr<const LoadedLanguageCatalog> VexoLocalizationStore::loadCatalogFromDisk(std::string_view code) const {
    LoadedLanguageCatalog::StringMap strings;
    LoadedLanguageCatalog::StringMap templates;
    // Example: with dirs [R, Custom, Shared], Shared is merged first, then Custom, then R, so R's
    // non-empty value for a key wins.
    const auto dirs = candidateDirectories();
    std::string bytes;
    // Lowest priority first, so higher directories overwrite and entries found only lower stay.
    for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
        // "<code>.json.lzfse" would come first, but it can't be decompressed here and so counts
        // as unreadable: the plain file is the one that can translate.
        const auto file = *dir / (std::string(code) + ".json");
        // A nonzero error code for a missing, unreadable or oversized file skips this directory.
        if (FileContents::read(file, bytes, maxPackBytes)) continue;
        const Json json = Json::parse(bytes, nullptr, false);
        if (json.is_discarded()) continue;
        // A bare map such as {"hello": "bonjour"} also decodes as a pack, because unknown keys are
        // ignored, but with no translations, so it falls through to bareMap.
        if (auto pack = packDocument(json); pack && (!pack->strings.empty() || !pack->templates.empty())) {
            mergeNonEmpty(strings, pack->strings);
            mergeNonEmpty(templates, pack->templates);
            continue;
        }
        if (auto map = bareMap(json)) mergeNonEmpty(strings, *map);
    }
    if (strings.empty() && templates.empty()) {
        // One shared empty catalog for every language without packs.
        static const auto empty = std::shared_ptr<const LoadedLanguageCatalog>(
            std::shared_ptr<const LoadedLanguageCatalog>{}, &LoadedLanguageCatalog::empty());
        return empty;
    }
    return std::make_shared<const LoadedLanguageCatalog>(std::move(strings), templates);
}

}  // namespace vexo
