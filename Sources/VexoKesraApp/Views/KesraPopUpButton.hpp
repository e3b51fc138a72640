#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>
#include <QStringList>

#include "VexoKesraApp/Views/KesraCachedSymbol.hpp"
#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

class QMenu;

namespace vexo {

/// A pop-up picker or menu button: an optional symbol, the text and a chevron on a rounded plate.
/// A click opens a menu of text entries under it; choosing one calls `onSelect` with its index,
/// and the owner writes the bound value and shows the new text on its next refresh. The text is
/// cut with an ellipsis when the layout gives the button less than its width.
class KesraPopUpButton : public QAbstractButton {
public:
    struct Model {
        QString symbolName{};
        QString text{};
        KesraFontDescriptor font = KesraFontDescriptor::caption(QFont::Medium);
        QColor foreground{};
        QColor fill{};
        /// Absent: no border.
        std::optional<QColor> border{};
        double cornerRadius = 7;
        QMarginsF padding{9, 4, 8, 4};
        bool operator==(const Model&) const = default;
    };

    explicit KesraPopUpButton(Model model, QWidget* parent = nullptr);
    ~KesraPopUpButton() override;

    const Model& model() const { return model_; }
    void setModel(Model model);

    /// The menu's entries; the selected one carries a check mark.
    void setEntries(const QStringList& entries, std::optional<int> selected = std::nullopt);
    QStringList entries() const;
    std::optional<int> selectedIndex() const { return selected_; }
    /// Chooses an entry as picking it in the menu does.
    void choose(int index);

    std::function<void(int)> onSelect;
    /// Runs right before the menu opens, so the owner can give it fresh entries.
    std::function<void()> onAboutToShow;

    QMenu* menu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();

    Model model_;
    QFont font_;
    QMenu* menu_;
    std::optional<int> selected_;
    KesraCachedSymbol symbol_;
    KesraCachedSymbol chevron_;
};

}  // namespace vexo
