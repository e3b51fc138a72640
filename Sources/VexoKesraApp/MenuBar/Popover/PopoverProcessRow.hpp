#pragma once

#include <functional>

#include <QPixmap>
#include <QLabel>
#include <QWidget>

#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesPresenter.hpp"

namespace vexo {

class PopoverButton;
class PopoverCapsule;
class PopoverText;


/// One row of "Top Consumers": icon, name, PAUSED badge, figures and the freeze or resume
/// button; a secondary click asks for the process's context menu.
class PopoverProcessRow : public QWidget {
public:
    explicit PopoverProcessRow(QWidget* parent = nullptr);

    void set(const PopoverTopProcessesPresenter::Row& row, const QPixmap& icon);
    const PopoverTopProcessesPresenter::Row& row() const { return row_; }

    /// The freeze or resume button was pressed.
    std::function<void(const TopProcessEntry&)> onToggleSuspend;
    /// A secondary click at `globalPosition`.
    std::function<void(const TopProcessEntry&, QPoint globalPosition)> onContextMenu;

    PopoverText& name() const { return *name_; }
    PopoverCapsule& badge() const { return *badge_; }
    PopoverButton& button() const { return *button_; }
    PopoverText& figure(int index) const { return index == 0 ? *first_ : *second_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PopoverTopProcessesPresenter::Row row_;
    QLabel* icon_;
    PopoverText* name_;
    PopoverCapsule* badge_;
    PopoverText* first_;
    PopoverText* second_;
    PopoverButton* button_;
};

}  // namespace vexo
