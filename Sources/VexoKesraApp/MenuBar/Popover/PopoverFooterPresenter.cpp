/*
 * Fills the footer model in field order: the localized open title, the two symbol names, then the
 * localized quit tooltip.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverFooterPresenter.hpp"

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

PopoverFooterPresenter::Model PopoverFooterPresenter::present(VexoLanguage language) {
    return {vexoText("Open VexoKesra Studio", "VexoKesra Stüdyo'yu Aç", language), "macwindow", "power",
            vexoText("Quit VexoKesra", "VexoKesra'tan Çık", language)};
}

}  // namespace vexo
