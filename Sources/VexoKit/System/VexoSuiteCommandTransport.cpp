/*
 * Gives each transport case a short text by visiting the variant with one overload per
 * alternative. Only the CLI case carries data, so only it adds a name, as in cli(name).
 */
#include "VexoKit/System/VexoSuiteCommandTransport.hpp"

namespace vexo {

std::string VexoSuiteCommandTransport::description() const {
    struct Describe {
        std::string operator()(const CLI& cli) const { return "cli(" + cli.binaryName + ")"; }
        std::string operator()(const LiveDaemonSilentIPC&) const { return "liveDaemonSilentIPC"; }
        std::string operator()(const GUILaunch&) const { return "guiLaunch"; }
        std::string operator()(const Unavailable&) const { return "unavailable"; }
    };
    // std::visit does not compile unless every alternative has an overload, so a new transport
    // case must add one to Describe.
    return std::visit(Describe{}, value);
}

}  // namespace vexo
