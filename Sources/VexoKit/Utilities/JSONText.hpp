#pragma once

#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The text of every JSON document the program writes or sends (the stores, the suite's status
/// and command files, the log, the tool's output, request bodies, the LAN server's body). A text
/// that came from outside and is not valid UTF-8 (nlohmann's dump refuses it, failing the whole
/// write) is written as the kit's one rule for such text makes it: each ill-formed sequence
/// becomes U+FFFD (`UTF8Decoder::decodeReplacing`). Valid text is written as it is.
struct JSONText {
    /// `document.dump(indent)`, every string and object key made valid UTF-8 first. Two keys that
    /// differ only in ill-formed bytes become one, the later in the object's order.
    static std::string dump(const Json& document, int indent = -1);
    /// The same for a document that keeps its keys in insertion order; the order is kept.
    static std::string dump(const nlohmann::ordered_json& document, int indent = -1);
};

}  // namespace vexo
