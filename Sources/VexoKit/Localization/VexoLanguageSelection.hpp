#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The stored language choice as a value: an explicit language, or the system's.
class VexoLanguageSelection {
public:
    static VexoLanguageSelection explicitLanguage(VexoLanguage language) { return VexoLanguageSelection(language); }
    static VexoLanguageSelection system() { return VexoLanguageSelection(std::nullopt); }

    /// `system` while the stored setting is "system" (any case, or nothing stored); otherwise
    /// explicit with the current language.
    static VexoLanguageSelection current();

    bool isSystem() const { return !language_.has_value(); }
    /// The payload of an explicit choice.
    std::optional<VexoLanguage> explicitValue() const { return language_; }
    /// The explicit language, or the system's language for `system`.
    VexoLanguage resolvedLanguage() const;

    bool operator==(const VexoLanguageSelection&) const = default;

private:
    explicit VexoLanguageSelection(std::optional<VexoLanguage> language) : language_(language) {}
    std::optional<VexoLanguage> language_;
};

}  // namespace vexo

template <>
struct std::hash<vexo::VexoLanguageSelection> {
    std::size_t operator()(const vexo::VexoLanguageSelection& s) const noexcept {
        return s.explicitValue() ? std::hash<vexo::VexoLanguage>{}(*s.explicitValue()) + 1 : 0;
    }
};
