/*
 * Turns logind's inhibitor list into power assertions grouped by process. copyAssertionsByProcess
 * calls ListInhibitors over D-Bus, on the system bus or on a session bus at the given address,
 * with a one-second timeout. It copies the reply into Inhibitor records and passes them to
 * assertionsFromInhibitors, together with a lookup that reads the process's comm file under the
 * root. Without sdbus support, or on any exception, the call answers no value.
 */
#include "Platform/PowerAssertionSource/LinuxPowerAssertionSource.hpp"

#include <algorithm>
#include <string_view>

#include "VexoKit/Text/UTF8Decoder.hpp"

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <memory>
#endif

namespace vexo::platform {

LinuxPowerAssertionSource::LinuxPowerAssertionSource(SysRoot root, std::optional<std::string> busAddress)
    : root_(std::move(root)), busAddress_(std::move(busAddress)) {}

std::vector<PowerAssertionSource::ProcessAssertions> LinuxPowerAssertionSource::assertionsFromInhibitors(
    const std::vector<Inhibitor>& inhibitors,
    const std::function<std::optional<std::string>(std::uint32_t pid)>& processName) {
    std::vector<ProcessAssertions> byProcess;
    for (const auto& inhibitor : inhibitors) {
        // Only blocking inhibitors count; delay mode and any other mode are skipped.
        if (inhibitor.mode != "block") continue;
        std::vector<std::string> types;
        std::string_view kinds = inhibitor.what;
        // `what` is colon-separated; for example "sleep:idle:shutdown" yields PreventSystemSleep
        // then PreventUserIdleDisplaySleep, and shutdown adds nothing.
        while (true) {
            const auto colon = kinds.find(':');
            const std::string_view kind = kinds.substr(0, colon);
            if (kind == "sleep") types.emplace_back("PreventSystemSleep");
            if (kind == "idle") types.emplace_back("PreventUserIdleDisplaySleep");
            if (colon == std::string_view::npos) break;
            kinds.remove_prefix(colon + 1);
        }
        // An inhibitor with neither sleep nor idle creates no assertion and no process entry.
        if (types.empty()) continue;

        // The process's own name wins; `who` is used only when the lookup is absent or finds
        // nothing, and an empty `who` leaves the name unset.
        std::optional<std::string> name = processName ? processName(inhibitor.pid) : std::nullopt;
        if (!name && !inhibitor.who.empty()) name = inhibitor.who;
        // Any process may give itself any name (prctl), and the holder writes "who" and "why".
        if (name) name = UTF8Decoder::decodeReplacing(*name);
        // Inhibitors with the same pid merge into one entry, and entries stay in order of first
        // appearance.
        auto process = std::find_if(byProcess.begin(), byProcess.end(),
                                    [&](const ProcessAssertions& p) { return p.pid == inhibitor.pid; });
        if (process == byProcess.end()) {
            byProcess.push_back({inhibitor.pid, {}});
            process = std::prev(byProcess.end());
        }
        // Each type becomes its own dictionary carrying the same reason and name; `types` can be
        // moved from because it is not used afterwards.
        for (auto& type : types) {
            Dictionary assertion;
            assertion.emplace("AssertType", std::move(type));
            if (!inhibitor.why.empty()) assertion.emplace("AssertName", UTF8Decoder::decodeReplacing(inhibitor.why));
            if (name) assertion.emplace("Process Name", *name);
            process->assertions.push_back(std::move(assertion));
        }
    }
    return byProcess;
}

std::optional<std::vector<PowerAssertionSource::ProcessAssertions>>
LinuxPowerAssertionSource::copyAssertionsByProcess() {
#if VEXO_HAVE_SDBUS
    std::vector<Inhibitor> inhibitors;
    try {
        const std::unique_ptr<sdbus::IConnection> connection =
            busAddress_ ? sdbus::createSessionBusConnectionWithAddress(*busAddress_)
                        : sdbus::createSystemBusConnection();
        const auto proxy = sdbus::createProxy(*connection, "org.freedesktop.login1", "/org/freedesktop/login1");
        std::vector<sdbus::Struct<std::string, std::string, std::string, std::string, std::uint32_t, std::uint32_t>>
            reply;
        proxy->callMethod("ListInhibitors")
            .onInterface("org.freedesktop.login1.Manager")
            .withTimeout(std::chrono::seconds(1))
            .storeResultsTo(reply);
        inhibitors.reserve(reply.size());
        // The reply's fields, logind's what, who, why, mode, uid and pid, are moved into Inhibitor
        // in that order, so the struct's member order must match.
        for (auto& item : reply) {
            inhibitors.push_back({std::move(item.get<0>()), std::move(item.get<1>()), std::move(item.get<2>()),
                                  std::move(item.get<3>()), item.get<4>(), item.get<5>()});
        }
    } catch (...) {
        // A failure to connect, call or decode, which sdbus reports as an exception, answers no
        // value rather than an empty list.
        return std::nullopt;
    }
    return assertionsFromInhibitors(inhibitors, [this](std::uint32_t pid) -> std::optional<std::string> {
        // An empty or missing comm leaves the name to the `who` fallback.
        auto comm = root_.readTrimmed("proc/" + std::to_string(pid) + "/comm");
        if (!comm || comm->empty()) return std::nullopt;
        return comm;
    });
#else
    (void)busAddress_;
    // Without sdbus the list can never be read.
    return std::nullopt;
#endif
}

}  // namespace vexo::platform
