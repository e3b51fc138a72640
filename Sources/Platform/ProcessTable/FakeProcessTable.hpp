/*
 * Answers process-table queries from a map that tests fill in, so sampling code runs without
 * procfs. A non-empty `order` is listed as given, which lets a test list identifiers missing from
 * the map, repeated or unsorted; otherwise the map's keys are listed in ascending order. Unknown
 * identifiers give no figures and empty strings. The counters let a test check how often task
 * figures, counters and paths were asked for; shortName counts nothing.
 */
#pragma once

#include <map>

#include "Platform/ProcessTable/ProcessTable.hpp"

namespace vexo::platform {

/// Scripted process table for tests. Processes are listed in the order of `order` when it is
/// set, else by identifier; tests change the figures between calls to script a sequence.
class FakeProcessTable final : public ProcessTable {
public:
    struct Process {
        std::optional<TaskInfo> task;
        std::optional<ResourceUsage> usage;
        std::string path;
        std::string name;
    };

    std::map<std::int32_t, Process> processes;
    std::vector<std::int32_t> order;
    // Makes listAllPids report failure with an empty list.
    bool listingFails = false;
    Timebase base;
    int taskQueries = 0;
    int usageQueries = 0;
    // Counts executablePath calls only.
    int nameQueries = 0;

    bool listAllPids(std::vector<std::int32_t>& pids) override {
        // Cleared first, so a failed listing leaves nothing behind.
        pids.clear();
        if (listingFails) return false;
        if (!order.empty()) {
            pids = order;
        } else {
            for (const auto& [pid, process] : processes) pids.push_back(pid);
        }
        return true;
    }
    std::optional<TaskInfo> taskInfo(std::int32_t pid) override {
        ++taskQueries;
        const auto it = processes.find(pid);
        return it == processes.end() ? std::nullopt : it->second.task;
    }
    std::optional<ResourceUsage> resourceUsage(std::int32_t pid) override {
        ++usageQueries;
        const auto it = processes.find(pid);
        return it == processes.end() ? std::nullopt : it->second.usage;
    }
    std::string executablePath(std::int32_t pid) override {
        ++nameQueries;
        const auto it = processes.find(pid);
        return it == processes.end() ? std::string() : it->second.path;
    }
    std::string shortName(std::int32_t pid) override {
        const auto it = processes.find(pid);
        return it == processes.end() ? std::string() : it->second.name;
    }
    Timebase timebase() const override { return base; }
};

}  // namespace vexo::platform
