#pragma once

#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The popover's footer: the open-Studio button and the quit button.
struct PopoverFooterPresenter {
    struct Model {
        std::string openStudioTitle;
        std::string openStudioSymbol;
        std::string quitSymbol;
        std::string quitHelp;

        bool operator==(const Model&) const = default;
    };

    static Model present(VexoLanguage language);
};

}  // namespace vexo
