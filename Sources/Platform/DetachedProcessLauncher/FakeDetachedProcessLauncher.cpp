/*
 * Records each launch's path and arguments in calls, then answers startsSucceed without starting
 * anything.
 */
#include "Platform/DetachedProcessLauncher/FakeDetachedProcessLauncher.hpp"

namespace vexo::platform {

bool FakeDetachedProcessLauncher::launch(const std::string& path, const std::vector<std::string>& arguments) {
    calls.push_back({path, arguments});
    return startsSucceed;
}

}  // namespace vexo::platform
