#pragma once

#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// A catalogue list of texts in Turkish and English.
struct VexoAILocalizedList {
    std::vector<std::string> tr;
    std::vector<std::string> en;

    /// As VexoAILocalizedText::resolved, with "empty" meaning no entries.
    std::vector<std::string> resolved(VexoLanguage language) const;

    bool operator==(const VexoAILocalizedList&) const = default;
};

template <>
struct JSONCoder<VexoAILocalizedList> {
    static Json encode(const VexoAILocalizedList& value);
    static VexoAILocalizedList decode(const Json& json);
};

}  // namespace vexo
