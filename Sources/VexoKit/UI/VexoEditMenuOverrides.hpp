#pragma once

#include <functional>

namespace vexo {

/// The application's own handling of the Edit commands; each absent unless given. While a text
/// field or view has the focus, it gets the standard commands instead (Duplicate excepted).
struct VexoEditMenuOverrides {
    std::function<void()> undo{};
    /// Whether Undo is enabled (only with `undo`).
    std::function<bool()> canUndo{};
    std::function<void()> redo{};
    std::function<bool()> canRedo{};
    std::function<void()> cut{};
    std::function<void()> copy{};
    std::function<void()> paste{};
    /// The Duplicate item exists only with this.
    std::function<void()> duplicate{};
    std::function<void()> selectAll{};
};

}  // namespace vexo
