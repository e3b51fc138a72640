/*
 * Builds one language's lookup tables and answers translation requests. Exact strings come first,
 * then compiled patterns reached through buckets keyed by the first or last two or three
 * characters. The constructor fills and sorts the buckets once, and lookup only reads them,
 * computing the text's grapheme boundaries once for every pattern it tries.
 */
#include "VexoKit/Localization/LoadedLanguageCatalog.hpp"

#include <algorithm>

#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {

namespace {

/// The first (or last) two or three characters of a literal of at least two characters.
std::optional<std::string> edgeKey(const std::string& literal, bool fromStart, std::vector<std::size_t>& boundaries) {
    // Fills the caller's vector, overwriting whatever the previous call left in it.
    Graphemes::boundaries(literal, boundaries);
    const std::size_t count = boundaries.size() - 1;
    if (count < 2) return std::nullopt;
    // A literal of three or more characters is keyed by three, a two-character one by two; lookup
    // tries both lengths for that reason.
    const std::size_t take = count >= 3 ? 3 : 2;
    if (fromStart) return literal.substr(0, boundaries[take]);
    return literal.substr(boundaries[count - take]);
}

}  // namespace

LoadedLanguageCatalog::LoadedLanguageCatalog(StringMap strings, const StringMap& templates)
    : strings_(std::move(strings)) {
    std::vector<std::size_t> scratch;
    for (const auto& [source, target] : templates) {
        if (target.empty()) continue;
        auto compiled = CompiledTemplate::compile(source, target);
        if (!compiled) continue;
        if (auto key = edgeKey(compiled->sourceLiterals.front(), true, scratch)) {
            byPrefix_[*key].push_back(std::move(*compiled));
        } else if (auto tail = edgeKey(compiled->sourceLiterals.back(), false, scratch)) {
            bySuffix_[*tail].push_back(std::move(*compiled));
        }
    }
    const auto heaviestFirst = [](const CompiledTemplate& a, const CompiledTemplate& b) {
        return a.literalWeight > b.literalWeight;
    };
    // The stable sort keeps the map's order among equal weights, so in applyBucket the first
    // pattern that matches is one with the most fixed text.
    for (auto& [key, list] : byPrefix_) std::stable_sort(list.begin(), list.end(), heaviestFirst);
    for (auto& [key, list] : bySuffix_) std::stable_sort(list.begin(), list.end(), heaviestFirst);
}

const LoadedLanguageCatalog& LoadedLanguageCatalog::empty() {
    static const LoadedLanguageCatalog catalog;
    return catalog;
}

std::optional<std::string> LoadedLanguageCatalog::applyBucket(const Buckets& buckets, std::string_view bucketKey,
                                                              std::string_view text,
                                                              const std::vector<std::size_t>& boundaries) {
    auto it = buckets.find(bucketKey);
    if (it == buckets.end()) return std::nullopt;
    for (const auto& t : it->second) {
        if (auto result = t.apply(text, boundaries)) return result;
    }
    return std::nullopt;
}

std::optional<std::string> LoadedLanguageCatalog::lookup(std::optional<std::string_view> key,
                                                         std::string_view en) const {
    if (key) {
        // An empty translation counts as absent, and the search goes on.
        if (auto it = strings_.find(*key); it != strings_.end() && !it->second.empty()) return it->second;
    }
    if (auto it = strings_.find(en); it != strings_.end() && !it->second.empty()) return it->second;
    if (byPrefix_.empty() && bySuffix_.empty()) return std::nullopt;

    std::vector<std::size_t> boundaries;
    Graphemes::boundaries(en, boundaries);
    const std::size_t count = boundaries.size() - 1;
    // A text of two characters or fewer never reaches the buckets.
    if (count <= 2) return std::nullopt;
    if (!byPrefix_.empty()) {
        for (std::size_t take : {std::size_t{3}, std::size_t{2}}) {
            if (auto r = applyBucket(byPrefix_, en.substr(0, boundaries[take]), en, boundaries)) return r;
        }
    }
    if (!bySuffix_.empty()) {
        for (std::size_t take : {std::size_t{3}, std::size_t{2}}) {
            if (auto r = applyBucket(bySuffix_, en.substr(boundaries[count - take]), en, boundaries)) return r;
        }
    }
    return std::nullopt;
}

}  // namespace vexo
