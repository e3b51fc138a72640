/*
 * Builds, bounds, age-checks and serializes the planner's live status record. `make` and `decode`
 * both end in `limited`, so a record from either path has counts and planned minutes of at least
 * 0, a capacity of at least 30 and a task length of at least 5. Freshness is judged by the suite's
 * shared check on the timestamp and the sender's process id. Encoding writes the timestamp in the
 * suite's status date form, and decoding reads it back through the same wrapper.
 */
#include "VexoKit/System/VexoDeckLiveStatus.hpp"

#include <algorithm>
#include <utility>

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"

namespace vexo {

VexoDeckLiveStatus VexoDeckLiveStatus::make(Date timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
                                            std::int64_t completedTodayCount, std::int64_t overdueCount,
                                            std::int64_t inProgressCount, std::int64_t plannedMinutesToday,
                                            std::int64_t dailyCapacityMinutes,
                                            std::optional<std::string> nextBestTaskID,
                                            std::optional<std::string> nextBestTaskTitle,
                                            std::int64_t nextBestTaskMinutes,
                                            std::optional<VexoScreenRect> miniPanelFrame,
                                            std::optional<VexoScreenRect> studioWindowFrame, bool isHushDockedInside) {
    // Aggregate initialization follows field declaration order, so a new field must be added here
    // and in decode at the same position.
    return VexoDeckLiveStatus{timestamp,
                              senderPID,
                              openTodayCount,
                              completedTodayCount,
                              overdueCount,
                              inProgressCount,
                              plannedMinutesToday,
                              dailyCapacityMinutes,
                              std::move(nextBestTaskID),
                              std::move(nextBestTaskTitle),
                              nextBestTaskMinutes,
                              miniPanelFrame,
                              studioWindowFrame,
                              isHushDockedInside}
        .limited();
}

// Works on a copy, so the original stays unchanged. Identifiers, title, frames and the docking
// flag pass through as they are. Example: a capacity of 10 becomes 30 and a task of 0 minutes
// becomes 5, while a capacity of 500 stays 500.
VexoDeckLiveStatus VexoDeckLiveStatus::limited() const {
    VexoDeckLiveStatus out = *this;
    out.openTodayCount = std::max<std::int64_t>(openTodayCount, 0);
    out.completedTodayCount = std::max<std::int64_t>(completedTodayCount, 0);
    out.overdueCount = std::max<std::int64_t>(overdueCount, 0);
    out.inProgressCount = std::max<std::int64_t>(inProgressCount, 0);
    out.plannedMinutesToday = std::max<std::int64_t>(plannedMinutesToday, 0);
    out.dailyCapacityMinutes = std::max<std::int64_t>(dailyCapacityMinutes, 30);
    out.nextBestTaskMinutes = std::max<std::int64_t>(nextBestTaskMinutes, 5);
    return out;
}

bool VexoDeckLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    // Age is judged only by the shared freshness rule on timestamp and sender id; this type adds
    // no rule of its own.
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoDeckLiveStatus>::encode(const VexoDeckLiveStatus& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("openTodayCount", v.openTodayCount)
        .field("completedTodayCount", v.completedTodayCount)
        .field("overdueCount", v.overdueCount)
        .field("inProgressCount", v.inProgressCount)
        .field("plannedMinutesToday", v.plannedMinutesToday)
        .field("dailyCapacityMinutes", v.dailyCapacityMinutes)
        .field("nextBestTaskID", v.nextBestTaskID)
        .field("nextBestTaskTitle", v.nextBestTaskTitle)
        .field("nextBestTaskMinutes", v.nextBestTaskMinutes)
        .field("miniPanelFrame", v.miniPanelFrame)
        .field("studioWindowFrame", v.studioWindowFrame)
        .field("isHushDockedInside", v.isHushDockedInside)
        .take();
}

VexoDeckLiveStatus JSONCoder<VexoDeckLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // A default record supplies each lenient field's fallback, so a missing count reads as 0,
    // capacity as 360 and task length as 25.
    const VexoDeckLiveStatus d;
    // Only timestamp and senderPID are required. The optional texts and frames are absent when
    // their key is missing, and the final limited() corrects out-of-range counts from any sender.
    return VexoDeckLiveStatus{r.required<VexoSuiteStatusDate>("timestamp").value,
                              r.required<std::int32_t>("senderPID"),
                              r.value("openTodayCount", d.openTodayCount),
                              r.value("completedTodayCount", d.completedTodayCount),
                              r.value("overdueCount", d.overdueCount),
                              r.value("inProgressCount", d.inProgressCount),
                              r.value("plannedMinutesToday", d.plannedMinutesToday),
                              r.value("dailyCapacityMinutes", d.dailyCapacityMinutes),
                              r.optional<std::string>("nextBestTaskID"),
                              r.optional<std::string>("nextBestTaskTitle"),
                              r.value("nextBestTaskMinutes", d.nextBestTaskMinutes),
                              r.optional<VexoScreenRect>("miniPanelFrame"),
                              r.optional<VexoScreenRect>("studioWindowFrame"),
                              r.value("isHushDockedInside", d.isHushDockedInside)}
        .limited();
}

}  // namespace vexo
