#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Qt>

#include "VexoKit/Localization/VexoLanguage.hpp"

class QWidget;

namespace vexo {

/// The entries every language control of the kit offers, and what choosing one does.
struct VexoLanguageMenuModel {
    struct Entry {
        /// None for the "System Language" entry.
        std::optional<VexoLanguage> language;
        std::string text;
        bool isChecked = false;
        bool operator==(const Entry&) const = default;
    };

    /// "System Language (<native name of the system's language>)" in `language`'s text.
    static std::string systemEntryText(VexoLanguage language);
    /// The system entry, then (after a divider the control draws) the 37 languages by English
    /// name, each shown by its display name. The system entry is checked while following the
    /// system; otherwise the row of `language` is.
    static std::vector<Entry> entries(VexoLanguage language, bool isFollowingSystem);
    /// "Language" / "Dil".
    static std::string title(VexoLanguage language);
};

/// Whether a language control follows the system: read from the stored preference when the
/// control is made and each time it is shown, set by the control's own choices.
class VexoLanguagePickerState {
public:
    VexoLanguagePickerState();

    bool isFollowingSystem() const { return isFollowingSystem_; }
    /// Reads the stored preference again; true when the value changed.
    bool syncFromDefaults();

    /// Follows the system: stores "system", then hands the system's language to `onSelect` while
    /// the language persistence guard is raised (so an owner that calls
    /// `VexoLanguage::setCurrent` keeps "system" stored).
    void chooseSystem(const std::function<void(VexoLanguage)>& onSelect);
    /// Stores `language` as the choice, then hands it to `onSelect`.
    void choose(VexoLanguage language, const std::function<void(VexoLanguage)>& onSelect);

private:
    bool isFollowingSystem_;
};

/// Right to left for Arabic, Persian and Hebrew, left to right for every other language.
Qt::LayoutDirection vexoLayoutDirection(VexoLanguage language);
/// Lays `widget`'s subtree out in the language's direction.
void vexoContentLayoutDirection(QWidget& widget, VexoLanguage language);
/// Gives `widget`'s subtree the locale named by the language's code.
void vexoLocaleEnvironment(QWidget& widget, VexoLanguage language);

}  // namespace vexo
