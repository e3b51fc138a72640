#include "VexoKesraApp/Desktop/CompositorRules.hpp"

#include <QByteArray>
#include <QtGlobal>

namespace vexo {

namespace {

// The desktops whose names the rules know, each with the compositor it runs. A desktop that adds
// its own name before "GNOME" but brings its own window manager names it first, so it decides
// before the "GNOME" that follows it. Names nobody tried are skipped.
struct KnownDesktop {
    std::string_view name;
    CompositorRules::Compositor compositor;
};
constexpr KnownDesktop kKnownDesktops[] = {
    {"KDE", CompositorRules::Compositor::kwin},
    {"GNOME", CompositorRules::Compositor::gnomeShell},
    // GNOME Shell under a distribution's or a mode's name.
    {"ubuntu", CompositorRules::Compositor::gnomeShell},
    {"GNOME-Classic", CompositorRules::Compositor::gnomeShell},
    // Desktops of the GNOME family with window managers of their own.
    {"Budgie", CompositorRules::Compositor::other},
    {"GNOME-Flashback", CompositorRules::Compositor::other},
    {"Unity", CompositorRules::Compositor::other},
    {"Pantheon", CompositorRules::Compositor::other},
    {"X-Cinnamon", CompositorRules::Compositor::other},
    {"MATE", CompositorRules::Compositor::other},
    {"XFCE", CompositorRules::Compositor::other},
    {"LXQt", CompositorRules::Compositor::other},
    {"LXDE", CompositorRules::Compositor::other},
    {"sway", CompositorRules::Compositor::other},
};

}  // namespace

CompositorRules::Compositor CompositorRules::fromCurrentDesktop(std::string_view currentDesktop) {
    // Each name in turn, the most specific first; the first one known decides.
    while (!currentDesktop.empty()) {
        const auto colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        for (const auto& known : kKnownDesktops) {
            if (known.name == name) return known.compositor;
        }
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return Compositor::other;
}

CompositorRules::Compositor CompositorRules::current() {
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    return fromCurrentDesktop(std::string_view(desktop.constData(), static_cast<std::size_t>(desktop.size())));
}

CompositorRules::PopupShield CompositorRules::popupShield(Compositor compositor) {
    switch (compositor) {
        case Compositor::gnomeShell:
            return PopupShield::startupId;
        case Compositor::kwin:
            return PopupShield::activationRequest;
        case Compositor::other:
            return PopupShield::none;
    }
    return PopupShield::none;
}

bool CompositorRules::hudIsToolbar(Compositor compositor) {
    return compositor == Compositor::kwin;
}

bool CompositorRules::hudLeadsItsOwnGroup(Compositor compositor) {
    return compositor == Compositor::kwin;
}

bool CompositorRules::popupShieldCoversPanels(Compositor compositor) {
    return compositor == Compositor::kwin;
}

}  // namespace vexo
