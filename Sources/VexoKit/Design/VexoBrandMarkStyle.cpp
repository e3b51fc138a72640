/*
 * Maps the style's kind to the identity whose emblem is shown.
 */
#include "VexoKit/Design/VexoBrandMarkStyle.hpp"

namespace vexo {

std::optional<VexoAppIdentity> VexoBrandMarkStyle::shownIdentity(std::optional<VexoAppIdentity> current) const {
    switch (kind) {
    case Kind::app: return identity;
    case Kind::currentApp: return current;
    case Kind::morvelSuite: return std::nullopt;
    }
    // Reached only for a kind value outside the three enumerators.
    return std::nullopt;
}

}  // namespace vexo
