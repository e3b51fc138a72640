#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QFont>

class QMenu;

namespace vexo {

/// The designer's pop-up menu: a glass button showing the chosen entry and a pair of chevrons;
/// a click opens a menu of the entries with the chosen one ticked. Choosing an entry calls
/// `onSelect` with its index; the owner writes the bound setting and shows it on its next refresh.
class DesignerPopUpButton : public QAbstractButton {
public:
    static constexpr int kHeight = 22;

    explicit DesignerPopUpButton(QWidget* parent = nullptr);

    /// The entries, the one ticked (none: no tick) and the text the closed button shows.
    void setEntries(const std::vector<std::string>& entries, std::optional<int> selected, const std::string& shownText);
    const std::vector<std::string>& entries() const { return entries_; }
    std::optional<int> selectedIndex() const { return selected_; }
    QString shownText() const { return text(); }
    /// The menu as it opens (rebuilt from the entries on every opening).
    QMenu* menu() const { return menu_; }
    /// Chooses an entry as a pick from the open menu does.
    void choose(int index);

    std::function<void(int)> onSelect;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();
    void open();

    std::vector<std::string> entries_;
    std::optional<int> selected_;
    QFont font_;
    QMenu* menu_;
};

}  // namespace vexo
