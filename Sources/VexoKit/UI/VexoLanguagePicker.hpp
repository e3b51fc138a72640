#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoLanguageMenuModel.hpp"

class QComboBox;
class QLabel;

namespace vexo {

/// A menu-style picker of the interface language with an optional title: "System Language (…)"
/// first, then the 37 languages by English name. Its selection is the system entry while
/// following the system, else the owner's `language`. A choice is stored through `VexoLanguage`
/// and then handed to `onSelect` as the language now in effect.
class VexoLanguagePicker : public QWidget {
public:
    /// Without a title the text is "Language" / "Dil" in `language`. Without `showTitle` the title
    /// is hidden and the picker is 190 to 260 points wide.
    VexoLanguagePicker(std::optional<std::string> title, VexoLanguage language, bool showTitle,
                       std::function<void(VexoLanguage)> onSelect, QWidget* parent = nullptr);

    VexoLanguage language() const { return language_; }
    void setLanguage(VexoLanguage language);
    const VexoLanguagePickerState& state() const { return state_; }
    QComboBox* comboBox() const { return combo_; }
    QLabel* titleLabel() const { return title_; }
    /// The entry the picker shows as selected: none for the system entry.
    std::optional<VexoLanguage> selection() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void chosen(int index);

    VexoLanguage language_;
    std::function<void(VexoLanguage)> onSelect_;
    VexoLanguagePickerState state_;
    QLabel* title_;
    QComboBox* combo_;
    bool rebuilding_ = false;
};

}  // namespace vexo
