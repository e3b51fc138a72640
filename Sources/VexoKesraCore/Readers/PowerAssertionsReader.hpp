#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/PowerAssertionSource/PowerAssertionSource.hpp"
#include "VexoKesraCore/Models/PowerAssertionEntry.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// The power assertions that keep the system or the display awake, one entry per process, type and
/// name; display-sleep blockers first, then the longest held. Holds no state. Never fails: an
/// unreadable answer gives an empty list.
class PowerAssertionsReader {
public:
    using WallClock = std::function<Date()>;

    explicit PowerAssertionsReader(
        std::shared_ptr<platform::PowerAssertionSource> source,
        WallClock clock = [] { return std::chrono::system_clock::now(); });

    std::vector<PowerAssertionEntry> sample() const;

    static const std::set<std::string, std::less<>>& systemSleepBlockingTypes();
    static const std::set<std::string, std::less<>>& displaySleepBlockingTypes();

private:
    std::shared_ptr<platform::PowerAssertionSource> source_;
    WallClock clock_;
};

}  // namespace vexo
