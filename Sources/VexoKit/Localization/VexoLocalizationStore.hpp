#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "VexoKit/Localization/LoadedLanguageCatalog.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// Finds, merges and caches the language packs of the 35 languages beyond English and Turkish,
/// and holds the custom overrides that beat every other source in every language.
///
/// Pack files are "<code>.json" (a pack document or a bare string map). A "<code>.json.lzfse"
/// pack can't be decompressed on this platform: it counts as unreadable, so the plain file of
/// the same directory is used. Searched directories, highest priority first: the registered
/// ones, customLanguagePacksDirectory(), sharedSuiteLocalizationsDirectory(). Safe on any thread.
class VexoLocalizationStore {
public:
    /// The largest pack read: 8 MiB. A pack of every string of the suite is a few hundred
    /// kilobytes; a larger file counts as unreadable, without being read.
    static constexpr std::size_t maxPackBytes = std::size_t{8} << 20;

    /// The process-wide store, without registered directories.
    static VexoLocalizationStore& shared();

    /// A separate store searching `searchDirectories` (highest priority first) before the
    /// suite's directories.
    explicit VexoLocalizationStore(std::vector<std::filesystem::path> searchDirectories = {});
    VexoLocalizationStore(const VexoLocalizationStore&) = delete;
    VexoLocalizationStore& operator=(const VexoLocalizationStore&) = delete;

    /// The text to show: a custom override (by key, then by English text); English: `en`;
    /// Turkish: `tr` unless empty; other languages: their packs, then the fallback parent's
    /// packs (pt-PT → pt-BR, zh-Hant → zh-Hans); last `en`.
    std::string resolve(std::optional<std::string_view> key, std::string_view en, std::string_view tr,
                        VexoLanguage language);
    std::string string(std::string_view key, std::string_view en, std::string_view tr, VexoLanguage language) {
        return resolve(key, en, tr, language);
    }

    /// Loads the language's packs into the cache unless they are there; nothing for English
    /// and Turkish.
    void preloadIfNeeded(VexoLanguage language);
    /// Gives `directory` the highest priority (an already registered one keeps its place) and
    /// empties the catalog cache.
    void registerSearchDirectory(const std::filesystem::path& directory);
    /// Replaces the custom overrides with the translations of `file` (a bare string map, or a
    /// pack's "strings"). Throws std::filesystem::filesystem_error when the file can't be read
    /// (or is larger than `maxPackBytes`, or an LZFSE pack) and JSONDecodingError for any other
    /// document; the previous overrides then stay.
    void loadJSONPack(const std::filesystem::path& file);
    void clearCustomPack();
    /// Empties the catalog cache: every language is read from disk again on its next use.
    void reloadCatalogs();

    /// <Application Support>/Morvane/Localizations.
    static std::filesystem::path sharedSuiteLocalizationsDirectory();
    /// <Application Support>/Morvane/Localizations/Custom.
    static std::filesystem::path customLanguagePacksDirectory();

private:
    std::shared_ptr<const LoadedLanguageCatalog> catalog(VexoLanguage language);
    std::shared_ptr<const LoadedLanguageCatalog> loadCatalogFromDisk(std::string_view code) const;
    std::vector<std::filesystem::path> candidateDirectories() const;
    std::optional<std::string> overrideFor(std::optional<std::string_view> key, std::string_view en) const;

    mutable std::mutex lock_;
    LoadedLanguageCatalog::StringMap customOverrides_;
    std::unordered_map<std::string, std::shared_ptr<const LoadedLanguageCatalog>> loadedCatalogs_;
    std::vector<std::filesystem::path> extraSearchDirectories_;
};

}  // namespace vexo
