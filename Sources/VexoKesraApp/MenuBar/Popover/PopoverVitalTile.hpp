#pragma once

#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsPresenter.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class PopoverSymbolView;
class PopoverText;

/// One vitals tile: symbol and title, a large value and a smaller second line.
class PopoverVitalTile : public VexoGlassCard {
public:
    explicit PopoverVitalTile(QWidget* parent = nullptr);

    void set(const PopoverVitalsPresenter::Tile& tile);
    PopoverText& title() const { return *title_; }
    PopoverText& primary() const { return *primary_; }
    PopoverText& secondary() const { return *secondary_; }
    PopoverSymbolView& symbol() const { return *symbol_; }

private:
    PopoverSymbolView* symbol_;
    PopoverText* title_;
    PopoverText* primary_;
    PopoverText* secondary_;
};

}  // namespace vexo
