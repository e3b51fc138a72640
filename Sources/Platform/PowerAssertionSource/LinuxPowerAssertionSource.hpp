#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/PowerAssertionSource/PowerAssertionSource.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Sleep blockers from systemd-logind: ListInhibitors of org.freedesktop.login1.Manager on the
/// system bus. Each inhibitor in "block" mode becomes one assertion per kind it inhibits: "sleep"
/// an assertion that prevents system sleep ("PreventSystemSleep"), "idle" one that prevents
/// display sleep ("PreventUserIdleDisplaySleep"). Other kinds (shutdown, keys, lid) and "delay"
/// inhibitors, which only postpone sleep for a moment, block nothing. The reason is the assertion's
/// name; the holder's process name comes from /proc/<pid>/comm under the root, else from the
/// inhibitor's "who"; names and reasons are made valid UTF-8 (malformed bytes replaced). No bus,
/// no logind or no answer within a second gives no value.
class LinuxPowerAssertionSource : public PowerAssertionSource {
public:
    /// `busAddress` replaces the system bus (a D-Bus address such as "unix:path=…"), for tests.
    explicit LinuxPowerAssertionSource(SysRoot root = SysRoot("/"), std::optional<std::string> busAddress = {});

    std::optional<std::vector<ProcessAssertions>> copyAssertionsByProcess() override;

    /// One entry of ListInhibitors' a(ssssuu).
    struct Inhibitor {
        std::string what;  ///< colon-separated kinds: "sleep:idle:…"
        std::string who;
        std::string why;
        std::string mode;  ///< "block" or "delay"
        std::uint32_t uid = 0;
        std::uint32_t pid = 0;
    };

    /// The assertions of a list of inhibitors, grouped by process in order of first appearance.
    static std::vector<ProcessAssertions> assertionsFromInhibitors(
        const std::vector<Inhibitor>& inhibitors,
        const std::function<std::optional<std::string>(std::uint32_t pid)>& processName);

private:
    SysRoot root_;
    std::optional<std::string> busAddress_;
};

}  // namespace vexo::platform
