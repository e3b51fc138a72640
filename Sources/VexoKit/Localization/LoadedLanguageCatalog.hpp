#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "VexoKit/Localization/CompiledTemplate.hpp"

namespace vexo {

/// One language's merged packs: whole-text translations plus compiled patterns, bucketed by
/// the first or last two or three characters of the pattern. Immutable once built, so lookups
/// need no lock.
class LoadedLanguageCatalog {
public:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    /// Key or English text → translation (or English pattern → translated pattern).
    using StringMap = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;
    using Buckets = std::unordered_map<std::string, std::vector<CompiledTemplate>, StringHash, std::equal_to<>>;

    LoadedLanguageCatalog() = default;
    /// Takes the strings over as they are; compiles every template with a non-empty translation,
    /// dropping those that don't compile or have neither a first nor a last literal of at least
    /// two characters. Buckets are ordered heaviest (most literal characters) first.
    LoadedLanguageCatalog(StringMap strings, const StringMap& templates);

    /// The catalog of a language without any pack.
    static const LoadedLanguageCatalog& empty();

    /// The translation of `en`: by key, then by the English text, then by pattern; no value
    /// when nothing fits. Empty translations are never returned.
    std::optional<std::string> lookup(std::optional<std::string_view> key, std::string_view en) const;

    bool isEmpty() const { return strings_.empty() && byPrefix_.empty() && bySuffix_.empty(); }
    const StringMap& strings() const { return strings_; }
    const Buckets& byPrefix() const { return byPrefix_; }
    const Buckets& bySuffix() const { return bySuffix_; }

private:
    static std::optional<std::string> applyBucket(const Buckets& buckets, std::string_view bucketKey,
                                                  std::string_view text, const std::vector<std::size_t>& boundaries);

    StringMap strings_;
    Buckets byPrefix_;
    Buckets bySuffix_;
};

}  // namespace vexo
