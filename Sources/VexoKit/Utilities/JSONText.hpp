#pragma once

#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The text of a JSON document the program stores or hands over (the settings, the flight
/// recordings, the blackbox, the exports). A text that came from outside and is not valid UTF-8
/// (nlohmann's dump refuses it, failing the whole save) is written as the kit's one rule for such
/// text makes it: each ill-formed sequence becomes U+FFFD (`UTF8Decoder::decodeReplacing`). Valid
/// text is written as it is.
struct JSONText {
    /// `document.dump(indent)`, every string and object key made valid UTF-8 first. Two keys that
    /// differ only in ill-formed bytes become one, the later in the object's order.
    static std::string dump(const Json& document, int indent = -1);
};

}  // namespace vexo
