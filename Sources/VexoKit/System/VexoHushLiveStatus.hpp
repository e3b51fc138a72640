#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The live status of the focus timer VexoHush. Read leniently: apart from `timestamp` and
/// `senderPID` a missing or null key takes its default, and the limits hold for read values too.
struct VexoHushLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    bool isRunning = false;
    bool isBreak = false;
    std::string sessionModeRaw = "pomodoro25";
    /// At least 0.
    std::int64_t remainingSeconds = 1500;
    /// At least 1.
    std::int64_t totalSeconds = 1500;
    std::string currentIntention;
    std::optional<std::string> activeTaskID;
    std::optional<std::string> activeTaskTitle;
    std::optional<std::string> activeProjectName;
    bool isShieldActive = false;
    std::int64_t lockedAppsCount = 0;
    std::int64_t blockedDomainsCount = 0;
    bool isStrictMode = false;
    bool isAmbientPlaying = false;
    /// 0...100.
    std::int64_t focusScorePercent = 0;
    std::int64_t completedSessionsToday = 0;
    std::int64_t currentStreakDays = 0;
    /// At least 0.
    double todayProductiveSeconds = 0;
    bool isDockedInsideVexoDeck = false;

    /// Builds a status from every field, in declaration order, with every limit applied.
    static VexoHushLiveStatus make(Date timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
                                   std::string sessionModeRaw, std::int64_t remainingSeconds,
                                   std::int64_t totalSeconds, std::string currentIntention,
                                   std::optional<std::string> activeTaskID, std::optional<std::string> activeTaskTitle,
                                   std::optional<std::string> activeProjectName, bool isShieldActive,
                                   std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount, bool isStrictMode,
                                   bool isAmbientPlaying, std::int64_t focusScorePercent,
                                   std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
                                   double todayProductiveSeconds, bool isDockedInsideVexoDeck);
    /// The same record with every limit applied (what `make` gives for its fields).
    VexoHushLiveStatus limited() const;

    /// 1 − remaining ÷ max(total, 1), within 0...1.
    double progress() const;
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoHushLiveStatus&) const = default;
};

template <>
struct JSONCoder<VexoHushLiveStatus> {
    static Json encode(const VexoHushLiveStatus& value);
    static VexoHushLiveStatus decode(const Json& json);
};

}  // namespace vexo
