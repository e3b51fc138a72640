// The application's windows as the delegate sees them: the Studio window can become main; a
// system-tray icon's window (never managed by the window manager) and popups cannot.
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include "VexoKit/UI/QtApplicationWindows.hpp"

namespace vexo {
namespace {

TEST(QtApplicationWindows, TrayIconWindowsAndPopupsAreNoMainWindows) {
    QtApplicationWindows windows;
    const auto countMain = [&windows] {
        int count = 0;
        for (const auto& window : windows.windows()) count += window->canBecomeMain() ? 1 : 0;
        return count;
    };
    const int before = countMain();  // whatever other tests of this program left
    QWidget studio;
    // How Qt makes the window of an icon embedded in an X11 tray.
    QWidget trayIcon(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    QWidget popover(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    QMenu menu;
    EXPECT_EQ(countMain(), before + 1);
}

}  // namespace
}  // namespace vexo
