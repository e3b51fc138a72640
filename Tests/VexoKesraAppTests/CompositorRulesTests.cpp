// Which compositor the session's XDG_CURRENT_DESKTOP names, and what each one gets: the way a
// popup opened from a tray item closes on a click elsewhere under XWayland, and the HUD's kind and
// window group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKesraApp/Desktop/CompositorRules.hpp"

namespace vexo {
namespace {

using Compositor = CompositorRules::Compositor;
using PopupShield = CompositorRules::PopupShield;

TEST(CompositorRules, TheMostSpecificNameTheRulesKnowNamesTheCompositor) {
    struct Case {
        std::string currentDesktop;
        Compositor compositor;
    };
    const std::vector<Case> cases{
        {"KDE", Compositor::kwin},
        {"GNOME", Compositor::gnomeShell},
        {"ubuntu:GNOME", Compositor::gnomeShell},
        {"GNOME-Classic:GNOME", Compositor::gnomeShell},
        // A distribution's own name that the rules don't know: the GNOME behind it decides.
        {"pop:GNOME", Compositor::gnomeShell},
        // Desktops that name GNOME after their own window manager's name.
        {"Budgie:GNOME", Compositor::other},
        {"GNOME-Flashback:GNOME", Compositor::other},
        {"Unity:Unity7:ubuntu", Compositor::other},
        {"Pantheon:GNOME", Compositor::other},
        {"X-Cinnamon", Compositor::other},
        {"sway", Compositor::other},
        {"XFCE", Compositor::other},
        {"LXQt", Compositor::other},
        {"", Compositor::other},
        // Whole names only, as written.
        {"kde", Compositor::other},
        {"KDE-like", Compositor::other},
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
        bool shieldCoversPanels;
        bool hudIsToolbar;
        bool hudLeadsItsOwnGroup;
    };
    const std::vector<Case> cases{
        {Compositor::gnomeShell, PopupShield::startupId, false, false, false},
        {Compositor::kwin, PopupShield::activationRequest, true, true, true},
        {Compositor::other, PopupShield::none, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.compositor));
        EXPECT_EQ(CompositorRules::popupShield(c.compositor), c.shield);
        EXPECT_EQ(CompositorRules::popupShieldCoversPanels(c.compositor), c.shieldCoversPanels);
        EXPECT_EQ(CompositorRules::hudIsToolbar(c.compositor), c.hudIsToolbar);
        EXPECT_EQ(CompositorRules::hudLeadsItsOwnGroup(c.compositor), c.hudLeadsItsOwnGroup);
    }
}

}  // namespace
}  // namespace vexo
