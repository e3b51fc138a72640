#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vexo {

/// The JSON value type. Headers that only declare a record's coder include this (the library's
/// forward declarations); the full library (`JSONCoding.hpp`) is for the sources that encode
/// or decode.
using Json = nlohmann::json;

/// The strict coder of a record: `static Json encode(const T&)` and `static T decode(const Json&)`,
/// specialised next to the record.
template <class T>
struct JSONCoder;

}  // namespace vexo
