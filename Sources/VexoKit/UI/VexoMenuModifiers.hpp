#pragma once

#include <string>

#include <QKeySequence>

namespace vexo {

/// The modifier keys of a menu item's key equivalent, named as the suite's menus name them, and
/// their Linux meaning: Command → Ctrl, Option → Alt, Control → Super, Shift → Shift (the mapping
/// of the global hot keys too).
struct VexoMenuModifiers {
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;

    static constexpr VexoMenuModifiers none() { return {}; }
    static constexpr VexoMenuModifiers commandOnly() { return {.command = true}; }

    Qt::KeyboardModifiers qtModifiers() const;
    /// The shortcut of a key equivalent (one character, "h" or ","); empty for an empty one.
    QKeySequence keySequence(const std::string& keyEquivalent) const;

    bool operator==(const VexoMenuModifiers&) const = default;
};

}  // namespace vexo
