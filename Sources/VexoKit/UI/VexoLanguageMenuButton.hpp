#pragma once

#include <functional>

#include <QAbstractButton>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoLanguageMenuModel.hpp"

class QMenu;

namespace vexo {

/// A compact capsule with a globe and the current language's short code ("EN", "TR", "ZH-TW")
/// that opens the language menu: "System Language (…)", a divider, then the 37 languages by
/// English name, a check mark at the current choice. A choice is stored through `VexoLanguage`
/// and then handed to `onSelect` as the language now in effect.
class VexoLanguageMenuButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal kSpacing = 4;
    static constexpr qreal kHorizontalPadding = 8;
    static constexpr qreal kVerticalPadding = 4;
    static constexpr qreal kPoints = 11;

    VexoLanguageMenuButton(VexoLanguage language, std::function<void(VexoLanguage)> onSelect,
                           QWidget* parent = nullptr);

    VexoLanguage language() const { return language_; }
    /// The owner's current language, passed in again whenever it changes.
    void setLanguage(VexoLanguage language);
    const VexoLanguagePickerState& state() const { return state_; }

    /// Builds the menu as it is shown now (the stored preference read again).
    QMenu* makeMenu(QWidget* parent);
    /// Chooses the menu entry for `language` (none: the system entry), as a click on it does.
    void choose(std::optional<VexoLanguage> language);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();
    void retitle();

    VexoLanguage language_;
    std::function<void(VexoLanguage)> onSelect_;
    VexoLanguagePickerState state_;
};

}  // namespace vexo
