// Which compositor the session's XDG_CURRENT_DESKTOP names, and what each one gets: the way a
// popup opened from a tray item closes on a click elsewhere under XWayland, and the HUD's kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKesraApp/Shell/CompositorRules.hpp"

namespace vexo {
namespace {

using Compositor = CompositorRules::Compositor;
using PopupShield = CompositorRules::PopupShield;

TEST(CompositorRules, TheCurrentDesktopNamesTheCompositorByAnyOfItsNames) {
    struct Case {
        std::string currentDesktop;
        Compositor compositor;
    };
    const std::vector<Case> cases{
        {"KDE", Compositor::kwin},
        {"GNOME", Compositor::gnomeShell},
        {"ubuntu:GNOME", Compositor::gnomeShell},
        {"GNOME-Classic:GNOME", Compositor::gnomeShell},
        {"sway", Compositor::other},
        {"XFCE", Compositor::other},
        {"LXQt", Compositor::other},
        {"X-Cinnamon", Compositor::other},
        {"", Compositor::other},
        // Whole names only, as written.
        {"kde", Compositor::other},
        {"KDE-like", Compositor::other},
        {"GNOME-Flashback", Compositor::other},
        {"Budgie:", Compositor::other},
        {":KDE", Compositor::kwin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompositorRules::fromCurrentDesktop(c.currentDesktop), c.compositor)
            << "\"" << c.currentDesktop << "\"";
    }
}

TEST(CompositorRules, EachCompositorKeepsTheWaysSeenToWorkThereAndTheRestThePlainOnes) {
    struct Case {
        Compositor compositor;
        PopupShield shield;
        bool hudIsToolbar;
    };
    const std::vector<Case> cases{
        {Compositor::gnomeShell, PopupShield::startupId, false},
        {Compositor::kwin, PopupShield::activationRequest, true},
        {Compositor::other, PopupShield::none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.compositor));
        EXPECT_EQ(CompositorRules::popupShield(c.compositor), c.shield);
        EXPECT_EQ(CompositorRules::hudIsToolbar(c.compositor), c.hudIsToolbar);
    }
}

}  // namespace
}  // namespace vexo
