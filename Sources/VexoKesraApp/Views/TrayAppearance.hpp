#pragma once

namespace vexo {

/// How the panel behind a tray item reads, as far as the desktop says: the picture's inks follow
/// it.
enum class TrayAppearance {
    /// A dark panel: light inks.
    dark,
    /// A light panel: dark inks.
    light,
    /// The desktop does not say: a picture that reads on a light and on a dark panel alike.
    unknown,
};

}  // namespace vexo
