#include "VexoKit/System/DesktopSession.hpp"

#include <cstdlib>

namespace vexo::platform {

std::optional<std::string> DesktopSession::x11Display() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return std::nullopt;
    return std::string(display);
}

}  // namespace vexo::platform
