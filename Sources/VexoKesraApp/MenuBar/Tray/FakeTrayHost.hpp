#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VexoKesraApp/MenuBar/Tray/FakeTrayItem.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayHost.hpp"

namespace vexo {

/// A tray a test scripts: its items in creation order and as it places them, its appearance and
/// the pointer.
class FakeTrayHost final : public TrayHost {
public:
    bool isReady() const override { return ready; }
    bool isAvailable() const override { return available; }
    TrayAppearance appearance() const override { return panelAppearance; }
    bool offersTransparency() const override { return transparency; }
    std::unique_ptr<TrayItem> addItem(const TrayItem::Identity& identity) override {
        created.push_back(identity.name);
        return std::make_unique<FakeTrayItem>(identity, items, placed);
    }
    bool wantsNewItemsPicturedLastFirst() const override { return newItemsFirst; }
    QPoint pointerPosition() const override { return pointer; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return modifiers; }

    /// The live item named `name`, if any.
    FakeTrayItem* item(const std::string& name) const {
        const auto found = std::find_if(items.begin(), items.end(), [&](auto* item) { return item->name() == name; });
        return found == items.end() ? nullptr : *found;
    }
    /// The live items' names in creation order.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto* item : items) list.push_back(item->name());
        return list;
    }
    /// The placed items as the tray shows them, left to right.
    std::vector<const FakeTrayItem*> leftToRight() const {
        std::vector<const FakeTrayItem*> shown(placed.begin(), placed.end());
        if (newItemsFirst) std::reverse(shown.begin(), shown.end());
        return shown;
    }

    bool ready = true;
    bool available = true;
    TrayAppearance panelAppearance = TrayAppearance::dark;
    bool transparency = true;
    /// The tray places each new item to the left of those before it (as an XEmbed tray may).
    bool newItemsFirst = true;
    QPoint pointer{640, 12};
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    /// Live items, oldest first.
    std::vector<FakeTrayItem*> items;
    /// Live items that have a picture, in the order they got their first one.
    std::vector<FakeTrayItem*> placed;
    /// Every name ever created, in order.
    std::vector<std::string> created;
};

}  // namespace vexo
