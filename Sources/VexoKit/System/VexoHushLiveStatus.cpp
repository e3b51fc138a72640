/*
 * Builds, limits, codes and measures the VexoHush status. Both ways in, `make` and `decode`, end
 * in `limited()`, so records they produce always keep the field limits. A record built directly as
 * an aggregate can break them, so `progress()` guards its divisor again. Freshness is the suite's
 * shared check on timestamp and sender.
 */
#include "VexoKit/System/VexoHushLiveStatus.hpp"

#include <algorithm>
#include <utility>

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoHushLiveStatus VexoHushLiveStatus::make(Date timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
                                            std::string sessionModeRaw, std::int64_t remainingSeconds,
                                            std::int64_t totalSeconds, std::string currentIntention,
                                            std::optional<std::string> activeTaskID,
                                            std::optional<std::string> activeTaskTitle,
                                            std::optional<std::string> activeProjectName, bool isShieldActive,
                                            std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount,
                                            bool isStrictMode, bool isAmbientPlaying, std::int64_t focusScorePercent,
                                            std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
                                            double todayProductiveSeconds, bool isDockedInsideVexoDeck) {
    // The braces fill fields in declaration order, so the parameter order here must track the
    // struct's members. The strings and optionals are moved in instead of being copied.
    return VexoHushLiveStatus{timestamp,
                              senderPID,
                              isRunning,
                              isBreak,
                              std::move(sessionModeRaw),
                              remainingSeconds,
                              totalSeconds,
                              std::move(currentIntention),
                              std::move(activeTaskID),
                              std::move(activeTaskTitle),
                              std::move(activeProjectName),
                              isShieldActive,
                              lockedAppsCount,
                              blockedDomainsCount,
                              isStrictMode,
                              isAmbientPlaying,
                              focusScorePercent,
                              completedSessionsToday,
                              currentStreakDays,
                              todayProductiveSeconds,
                              isDockedInsideVexoDeck}
        .limited();
}

// Works on a copy and leaves the receiver untouched. For example, remainingSeconds −5 becomes 0,
// totalSeconds 0 becomes 1, and focusScorePercent 130 becomes 100. Fields with no limit, such as
// the flags and strings, pass through unchanged. Raising totalSeconds to at least 1 is what keeps
// `progress()` from dividing by zero.
VexoHushLiveStatus VexoHushLiveStatus::limited() const {
    VexoHushLiveStatus out = *this;
    out.remainingSeconds = std::max<std::int64_t>(remainingSeconds, 0);
    out.totalSeconds = std::max<std::int64_t>(totalSeconds, 1);
    out.lockedAppsCount = std::max<std::int64_t>(lockedAppsCount, 0);
    out.blockedDomainsCount = std::max<std::int64_t>(blockedDomainsCount, 0);
    out.focusScorePercent = std::clamp<std::int64_t>(focusScorePercent, 0, 100);
    out.completedSessionsToday = std::max<std::int64_t>(completedSessionsToday, 0);
    out.currentStreakDays = std::max<std::int64_t>(currentStreakDays, 0);
    out.todayProductiveSeconds = VexoSuiteLimits::atLeast(todayProductiveSeconds, 0);
    return out;
}

double VexoHushLiveStatus::progress() const {
    // The divisor is raised to 1 again for records that bypassed `limited()`. For example,
    // remaining 300 of total 1500 gives 1 − 0.2 = 0.8. Remaining 2000 of 1500 gives a negative
    // value, which the clamp turns into 0.
    const double total = static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    return VexoSuiteLimits::clamp(1.0 - static_cast<double>(remainingSeconds) / total, 0, 1);
}

bool VexoHushLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

// The record is written as it stands. Limits are not applied on encode, only on decode.
Json JSONCoder<VexoHushLiveStatus>::encode(const VexoHushLiveStatus& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("isRunning", v.isRunning)
        .field("isBreak", v.isBreak)
        .field("sessionModeRaw", v.sessionModeRaw)
        .field("remainingSeconds", v.remainingSeconds)
        .field("totalSeconds", v.totalSeconds)
        .field("currentIntention", v.currentIntention)
        .field("activeTaskID", v.activeTaskID)
        .field("activeTaskTitle", v.activeTaskTitle)
        .field("activeProjectName", v.activeProjectName)
        .field("isShieldActive", v.isShieldActive)
        .field("lockedAppsCount", v.lockedAppsCount)
        .field("blockedDomainsCount", v.blockedDomainsCount)
        .field("isStrictMode", v.isStrictMode)
        .field("isAmbientPlaying", v.isAmbientPlaying)
        .field("focusScorePercent", v.focusScorePercent)
        .field("completedSessionsToday", v.completedSessionsToday)
        .field("currentStreakDays", v.currentStreakDays)
        .field("todayProductiveSeconds", v.todayProductiveSeconds)
        .field("isDockedInsideVexoDeck", v.isDockedInsideVexoDeck)
        .take();
}

VexoHushLiveStatus JSONCoder<VexoHushLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // A default-built record supplies each fallback, so a missing key takes the member's default:
    // "pomodoro25", 1500 seconds, false, 0. The defaults therefore change in one place, the member
    // initializers.
    const VexoHushLiveStatus d;
    // `limited()` runs after the read, so a sender's out-of-range values, like a negative count or
    // a 0 total, are corrected here as well.
    return VexoHushLiveStatus{r.required<VexoSuiteStatusDate>("timestamp").value,
                              r.required<std::int32_t>("senderPID"),
                              r.value("isRunning", d.isRunning),
                              r.value("isBreak", d.isBreak),
                              r.value("sessionModeRaw", d.sessionModeRaw),
                              r.value("remainingSeconds", d.remainingSeconds),
                              r.value("totalSeconds", d.totalSeconds),
                              r.value("currentIntention", d.currentIntention),
                              r.optional<std::string>("activeTaskID"),
                              r.optional<std::string>("activeTaskTitle"),
                              r.optional<std::string>("activeProjectName"),
                              r.value("isShieldActive", d.isShieldActive),
                              r.value("lockedAppsCount", d.lockedAppsCount),
                              r.value("blockedDomainsCount", d.blockedDomainsCount),
                              r.value("isStrictMode", d.isStrictMode),
                              r.value("isAmbientPlaying", d.isAmbientPlaying),
                              r.value("focusScorePercent", d.focusScorePercent),
                              r.value("completedSessionsToday", d.completedSessionsToday),
                              r.value("currentStreakDays", d.currentStreakDays),
                              r.value("todayProductiveSeconds", d.todayProductiveSeconds),
                              r.value("isDockedInsideVexoDeck", d.isDockedInsideVexoDeck)}
        .limited();
}

}  // namespace vexo
