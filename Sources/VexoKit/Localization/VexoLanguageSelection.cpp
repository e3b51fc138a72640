/*
 * Turns the stored language setting into a selection value, and turns a system selection back into
 * a concrete language when it is asked for one.
 */
#include "VexoKit/Localization/VexoLanguageSelection.hpp"

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

VexoLanguageSelection VexoLanguageSelection::current() {
    if (VexoLanguage::isFollowingSystem()) return system();
    return explicitLanguage(VexoLanguage::current());
}

VexoLanguage VexoLanguageSelection::resolvedLanguage() const {
    return language_ ? *language_ : VexoLanguage::systemResolved();
}

}  // namespace vexo
