#pragma once

#include <QPalette>

class QApplication;

namespace vexo {

/// The application's dark look for the standard controls: Fusion with a dark palette, so that
/// menus, scroll bars and dialogs sit quietly beside the glass views.
struct VexoDarkPalette {
    static QPalette palette();
    /// Sets the Fusion style and the dark palette on the application.
    static void apply(QApplication& application);
};

}  // namespace vexo
