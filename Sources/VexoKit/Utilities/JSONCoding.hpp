#pragma once

// Strict JSON coding shared by every record of the system.
//
// Records specialise JSONCoder<T> with `static nlohmann::json encode(const T&)` and
// `static T decode(const nlohmann::json&)`. Primitive, optional, vector, Date, UUID and
// traited enumeration coders live here. Decoding is strict: a wrong kind, an integer out
// of its type's range or with a fraction, or an unknown enumeration raw value throws
// JSONDecodingError; encoding a non-finite double throws JSONEncodingError.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

struct JSONDecodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct JSONEncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <>
struct JSONCoder<double> {
    static Json encode(double v) {
        if (!std::isfinite(v)) throw JSONEncodingError("non-finite number cannot be encoded");
        return v;
    }
    static double decode(const Json& j) {
        if (!j.is_number()) throw JSONDecodingError("expected a number");
        return j.get<double>();
    }
};

template <>
struct JSONCoder<bool> {
    static Json encode(bool v) { return v; }
    static bool decode(const Json& j) {
        if (!j.is_boolean()) throw JSONDecodingError("expected a boolean");
        return j.get<bool>();
    }
};

template <>
struct JSONCoder<std::string> {
    static Json encode(const std::string& v) { return v; }
    static std::string decode(const Json& j) {
        if (!j.is_string()) throw JSONDecodingError("expected a string");
        return j.get<std::string>();
    }
};

/// Integers of every width: written exactly, read only from JSON integers within range.
template <class I>
requires(std::integral<I> && !std::same_as<I, bool>) struct JSONCoder<I> {
    static Json encode(I v) { return v; }
    static I decode(const Json& j) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
                throw JSONDecodingError("integer out of range");
            return static_cast<I>(v);
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<I>) {
                if (v < 0) throw JSONDecodingError("integer out of range");
                if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
                    throw JSONDecodingError("integer out of range");
            } else {
                if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                    throw JSONDecodingError("integer out of range");
            }
            return static_cast<I>(v);
        }
        if (j.is_number_float()) {
            // A whole-valued float (e.g. 3.0) is accepted; 12.5 is not an integer.
            const double d = j.get<double>();
            if (!std::isfinite(d) || std::trunc(d) != d) throw JSONDecodingError("expected an integer");
            if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
                d >= static_cast<double>(std::numeric_limits<I>::max()))
                throw JSONDecodingError("integer out of range");
            return static_cast<I>(d);
        }
        throw JSONDecodingError("expected an integer");
    }
};

template <>
struct JSONCoder<Date> {
    static Json encode(Date v) { return formatISO8601(v); }
    static Date decode(const Json& j) {
        if (!j.is_string()) throw JSONDecodingError("expected a date string");
        auto d = parseISO8601(j.get_ref<const std::string&>());
        if (!d) throw JSONDecodingError("invalid ISO 8601 date");
        return *d;
    }
};

template <>
struct JSONCoder<UUID> {
    static Json encode(const UUID& v) { return v.uuidString(); }
    static UUID decode(const Json& j) {
        if (!j.is_string()) throw JSONDecodingError("expected a UUID string");
        auto id = UUID::parse(j.get_ref<const std::string&>());
        if (!id) throw JSONDecodingError("invalid UUID");
        return *id;
    }
};

template <TraitedEnum E>
struct JSONCoder<E> {
    static Json encode(E v) { return std::string(rawValue(v)); }
    static E decode(const Json& j) {
        if (!j.is_string()) throw JSONDecodingError("expected an enumeration string");
        auto e = enumFromRaw<E>(j.get_ref<const std::string&>());
        if (!e) throw JSONDecodingError("unknown enumeration value \"" + j.get<std::string>() + "\"");
        return *e;
    }
};

template <class T>
struct JSONCoder<std::vector<T>> {
    static Json encode(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(JSONCoder<T>::encode(e));
        return out;
    }
    static std::vector<T> decode(const Json& j) {
        if (!j.is_array()) throw JSONDecodingError("expected an array");
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(JSONCoder<T>::decode(e));
        return out;
    }
};

template <class T>
Json toJSON(const T& value) {
    return JSONCoder<T>::encode(value);
}

template <class T>
T fromJSON(const Json& json) {
    return JSONCoder<T>::decode(json);
}

/// Builds one record object: required fields always, optionals only when present.
class JSONObjectWriter {
public:
    template <class T>
    JSONObjectWriter& field(const char* key, const T& value) {
        object_[key] = JSONCoder<T>::encode(value);
        return *this;
    }
    template <class T>
    JSONObjectWriter& field(const char* key, const std::optional<T>& value) {
        if (value) object_[key] = JSONCoder<T>::encode(*value);
        return *this;
    }
    Json take() { return std::move(object_); }

private:
    Json object_ = Json::object();
};

/// Reads one record object. Unknown keys are ignored; errors name the key.
class JSONObjectReader {
public:
    explicit JSONObjectReader(const Json& object) : object_(object) {
        if (!object_.is_object()) throw JSONDecodingError("expected an object");
    }

    bool has(const char* key) const { return present(key) != nullptr; }

    /// A required key: missing or null fails the decode.
    template <class T>
    T required(const char* key) const {
        const Json* found = present(key);
        if (!found) throw JSONDecodingError(std::string("missing key \"") + key + "\"");
        return decodeAt<T>(key, *found);
    }

    /// An optional key: missing or null gives no value; anything else must decode.
    template <class T>
    std::optional<T> optional(const char* key) const {
        const Json* found = present(key);
        if (!found) return std::nullopt;
        return decodeAt<T>(key, *found);
    }

    /// A tolerant key: missing or null gives `fallback`; anything else must decode.
    template <class T>
    T value(const char* key, T fallback) const {
        const Json* found = present(key);
        if (!found) return fallback;
        return decodeAt<T>(key, *found);
    }

    const Json& json() const { return object_; }

private:
    /// The value at `key`; none where the key is missing or null. Looked up in the object's own
    /// map, whose iterator the compiler follows without doubt about a null container.
    const Json* present(const char* key) const {
        const auto& members = object_.get_ref<const Json::object_t&>();
        const auto it = members.find(key);
        if (it == members.end() || it->second.is_null()) return nullptr;
        return &it->second;
    }

    template <class T>
    static T decodeAt(const char* key, const Json& j) {
        try {
            return JSONCoder<T>::decode(j);
        } catch (const JSONDecodingError& e) {
            throw JSONDecodingError(std::string(key) + ": " + e.what());
        }
    }

    const Json& object_;
};

}  // namespace vexo
