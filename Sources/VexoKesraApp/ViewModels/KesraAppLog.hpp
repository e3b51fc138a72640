#pragma once

#include <string_view>

namespace vexo {

/// The view model's runtime log (lifecycle, alerts, automation and charge lines).
class KesraAppLog {
public:
    enum class Level { debug, info, warn, error };

    virtual ~KesraAppLog();
    /// Never fails towards the caller.
    virtual void log(Level level, std::string_view category, std::string_view message) = 0;

    static std::string_view levelName(Level level);
};

}  // namespace vexo
