#pragma once

#include <QString>

class QApplication;

namespace vexo {

/// The look of every program that draws the suite's windows: the Fusion style with the dark
/// palette (`VexoDarkPalette`) and the interface font at the designer's 13-point body size, so
/// that menus, tooltips and dialogs match the glass views. The designs are drawn in a neo-grotesque
/// interface face, so the first installed of `kPreferredFamilies` is the application font
/// (Inter, from the fonts-inter package, comes closest); without one the desktop's default stays.
/// The application and the screenshot program both call `apply` right after making the
/// application object.
struct VexoAppearance {
    static constexpr double kBodyPoints = 13;
    static constexpr const char* kPreferredFamilies[] = {"Inter", "SF Pro Text", "Helvetica Neue"};

    /// The family `apply` sets, or empty when none of the preferred ones is installed.
    static QString interfaceFamily();
    static void apply(QApplication& application);
};

}  // namespace vexo
