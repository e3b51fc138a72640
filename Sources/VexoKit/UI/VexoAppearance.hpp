#pragma once

class QApplication;

namespace vexo {

/// The look of every program that draws the suite's windows: the Fusion style with the dark
/// palette (`VexoDarkPalette`) and the application font at the designer's 13-point body size, so
/// that menus, tooltips and dialogs match the glass views. The application and the screenshot
/// program both call it right after making the application object.
struct VexoAppearance {
    static constexpr double kBodyPoints = 13;
    static void apply(QApplication& application);
};

}  // namespace vexo
