#pragma once

#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// A catalogue text in Turkish and English.
struct VexoAILocalizedText {
    std::string tr;
    std::string en;

    /// Turkish: the Turkish text unless empty, then the English one. Every other language: the
    /// English text unless empty, then the Turkish one. Language packs play no part.
    std::string resolved(VexoLanguage language) const;

    bool operator==(const VexoAILocalizedText&) const = default;
};

template <>
struct JSONCoder<VexoAILocalizedText> {
    static Json encode(const VexoAILocalizedText& value);
    static VexoAILocalizedText decode(const Json& json);
};

}  // namespace vexo
