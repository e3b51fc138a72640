/*
 * Works out which compositor family the session runs under from XDG_CURRENT_DESKTOP, and from that
 * family picks how popups are shielded and whether the HUD is a toolbar window. `current` reads
 * the variable and hands it to `fromCurrentDesktop`, while the other two answer for any family.
 */
#include "VexoKesraApp/Shell/CompositorRules.hpp"

#include <QByteArray>
#include <QtGlobal>

namespace vexo {

CompositorRules::Compositor CompositorRules::fromCurrentDesktop(std::string_view currentDesktop) {
    // Each name in turn, the most specific first.
    while (!currentDesktop.empty()) {
        const auto colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        // Example: "ubuntu:GNOME" fails on "ubuntu", drops it with its colon, then matches "GNOME"
        // as gnomeShell; an empty or unset variable skips the loop and gives other.
        if (name == "KDE") return Compositor::kwin;
        if (name == "GNOME") return Compositor::gnomeShell;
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
    // Reached only for a value outside the enum's three cases.
    return PopupShield::none;
}

bool CompositorRules::hudIsToolbar(Compositor compositor) {
    return compositor == Compositor::kwin;
}

}  // namespace vexo
