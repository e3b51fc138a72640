#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vexo::platform {

/// One property value of a hardware registry entry: a number (integer or floating), a flag, a text,
/// raw bytes, a list or a nested dictionary. The typed accessors answer the way a property-list
/// cast does: a value of another kind reads as no value.
class RegistryValue {
public:
    using Dictionary = std::map<std::string, RegistryValue, std::less<>>;
    using Array = std::vector<RegistryValue>;
    using Data = std::vector<std::uint8_t>;

    RegistryValue() : storage_(std::int64_t{0}) {}
    RegistryValue(bool value) : storage_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) RegistryValue(T value) : storage_(static_cast<std::int64_t>(value)) {}
    RegistryValue(double value) : storage_(value) {}
    RegistryValue(std::string value) : storage_(std::move(value)) {}
    RegistryValue(const char* value) : storage_(std::string(value)) {}
    RegistryValue(Data value) : storage_(std::move(value)) {}
    RegistryValue(Array value) : storage_(std::move(value)) {}
    RegistryValue(Dictionary value) : storage_(std::move(value)) {}

    bool isNumber() const;
    /// An integer or floating number as a 64-bit integer (a fraction is cut off; a non-finite or
    /// out-of-range floating value is no value). Flags, texts and containers are no value.
    std::optional<std::int64_t> integer() const;
    /// An integer or floating number as a double.
    std::optional<double> number() const;
    /// A flag, or a number read as its truth value.
    std::optional<bool> flag() const;
    const std::string* text() const { return std::get_if<std::string>(&storage_); }
    const Data* data() const { return std::get_if<Data>(&storage_); }
    const Array* array() const { return std::get_if<Array>(&storage_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&storage_); }

    /// The value stored under `key`, when there is one.
    static const RegistryValue* find(const Dictionary& dictionary, std::string_view key);
    /// The nested dictionary stored under `key`; none when it is missing or not a dictionary.
    static const Dictionary* findDictionary(const Dictionary& dictionary, std::string_view key);

    bool operator==(const RegistryValue&) const = default;

private:
    std::variant<std::int64_t, double, bool, std::string, Data, Array, Dictionary> storage_;
};

}  // namespace vexo::platform
