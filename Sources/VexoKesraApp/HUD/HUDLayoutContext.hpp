#pragma once

#include <functional>
#include <optional>

#include <QPixmap>

#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"

namespace vexo {

/// What the HUD layouts draw beyond their presenters' models.
struct HUDLayoutContext {
    /// Tags of the nodes the pointer can act on.
    static constexpr int openStudioTag = 1;
    /// The pro layout's process rows: this tag plus the row's index.
    static constexpr int processRowTag = 100;

    /// The application whose brand mark the HUD shows.
    std::optional<VexoAppIdentity> runningApp;
    /// The icon at the start of a process row; absent: the terminal symbol.
    std::function<QPixmap(const TopProcessEntry&)> processIcon;
};

}  // namespace vexo
