/*
 * Implements the typed reads of a registry value over its variant storage: number reads convert
 * between integer and floating kinds, and every other mismatch answers none. The dictionary
 * lookups return pointers into the given dictionary, valid only while it stays unchanged.
 */
#include "Platform/IORegistry/RegistryValue.hpp"

#include <cmath>

namespace vexo::platform {

bool RegistryValue::isNumber() const {
    return std::holds_alternative<std::int64_t>(storage_) || std::holds_alternative<double>(storage_);
}

std::optional<std::int64_t> RegistryValue::integer() const {
    if (const auto* i = std::get_if<std::int64_t>(&storage_)) return *i;
    if (const auto* d = std::get_if<double>(&storage_)) {
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(*d) || *d >= 9223372036854775808.0 || *d < -9223372036854775808.0) return std::nullopt;
        // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> RegistryValue::number() const {
    // Integers beyond 2^53 may lose precision in this conversion.
    if (const auto* i = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&storage_)) return *d;
    return std::nullopt;
}

// Texts, data and containers give none rather than false, even when they are empty.
std::optional<bool> RegistryValue::flag() const {
    if (const auto* b = std::get_if<bool>(&storage_)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&storage_)) return *i != 0;
    if (const auto* d = std::get_if<double>(&storage_)) return *d != 0.0;
    return std::nullopt;
}

const RegistryValue* RegistryValue::find(const Dictionary& dictionary, std::string_view key) {
    // The map's std::less<> comparator lets a string_view key be looked up without building a
    // std::string.
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
}

const RegistryValue::Dictionary* RegistryValue::findDictionary(const Dictionary& dictionary, std::string_view key) {
    const auto* value = find(dictionary, key);
    return value ? value->dictionary() : nullptr;
}

}  // namespace vexo::platform
