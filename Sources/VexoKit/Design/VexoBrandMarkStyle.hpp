#pragma once

#include <optional>

#include "VexoKit/System/VexoAppIdentity.hpp"

namespace vexo {

/// What a brand mark shows: a given application's emblem, the running application's emblem
/// (the suite mark when it is none of the suite's), or the suite's three-piece mark.
struct VexoBrandMarkStyle {
    enum class Kind { app, currentApp, morvelSuite };

    Kind kind = Kind::currentApp;
    VexoAppIdentity identity = VexoAppIdentity::vexoKesra;  // for `app` only

    static VexoBrandMarkStyle app(VexoAppIdentity identity) { return {Kind::app, identity}; }
    static VexoBrandMarkStyle currentApp() { return {Kind::currentApp, {}}; }
    static VexoBrandMarkStyle morvelSuite() { return {Kind::morvelSuite, {}}; }

    /// The identity whose emblem is shown given the running application's identity; none for
    /// the suite mark.
    std::optional<VexoAppIdentity> shownIdentity(std::optional<VexoAppIdentity> current) const;

    bool operator==(const VexoBrandMarkStyle&) const = default;
};

}  // namespace vexo
