#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/System/VexoScreenRect.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The live status of the task planner VexoDeck. Read leniently like the focus timer's status;
/// a frame that is present must be whole.
struct VexoDeckLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    std::int64_t openTodayCount = 0;
    std::int64_t completedTodayCount = 0;
    std::int64_t overdueCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t plannedMinutesToday = 0;
    /// At least 30.
    std::int64_t dailyCapacityMinutes = 360;
    std::optional<std::string> nextBestTaskID;
    std::optional<std::string> nextBestTaskTitle;
    /// At least 5.
    std::int64_t nextBestTaskMinutes = 25;
    std::optional<VexoScreenRect> miniPanelFrame;
    std::optional<VexoScreenRect> studioWindowFrame;
    bool isHushDockedInside = false;

    /// Builds a status from every field, in declaration order, with every limit applied.
    static VexoDeckLiveStatus make(Date timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
                                   std::int64_t completedTodayCount, std::int64_t overdueCount,
                                   std::int64_t inProgressCount, std::int64_t plannedMinutesToday,
                                   std::int64_t dailyCapacityMinutes, std::optional<std::string> nextBestTaskID,
                                   std::optional<std::string> nextBestTaskTitle, std::int64_t nextBestTaskMinutes,
                                   std::optional<VexoScreenRect> miniPanelFrame,
                                   std::optional<VexoScreenRect> studioWindowFrame, bool isHushDockedInside);
    /// The same record with every limit applied (what `make` gives for its fields).
    VexoDeckLiveStatus limited() const;
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoDeckLiveStatus&) const = default;
};

template <>
struct JSONCoder<VexoDeckLiveStatus> {
    static Json encode(const VexoDeckLiveStatus& value);
    static VexoDeckLiveStatus decode(const Json& json);
};

}  // namespace vexo
