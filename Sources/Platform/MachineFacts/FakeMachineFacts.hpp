/*
 * A test double that answers every MachineFacts query from public fields a test sets. sysctlString
 * and sysctlInt64 look the name up in two maps and return no value when it is absent. The other
 * queries return their field as is.
 */
#pragma once

#include <map>
#include <string>

#include "Platform/MachineFacts/MachineFacts.hpp"

namespace vexo::platform {

/// Scripted machine facts for tests: every system-control name fails until it is given a value.
class FakeMachineFacts final : public MachineFacts {
public:
    // std::less<> allows transparent lookup, so find takes the string_view argument without
    // building a std::string.
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, std::int64_t, std::less<>> integers;
    // By default there is one processor, zero memory bytes, "Linux" as the system text, no
    // localized name and an empty host name.
    std::int64_t processors = 1;
    std::uint64_t memoryBytes = 0;
    std::string osVersion = "Linux";
    std::optional<std::string> localizedName;
    std::string networkName;

    std::optional<std::string> sysctlString(std::string_view name) const override {
        const auto it = strings.find(name);
        if (it == strings.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::int64_t> sysctlInt64(std::string_view name) const override {
        const auto it = integers.find(name);
        if (it == integers.end()) return std::nullopt;
        return it->second;
    }
    std::int64_t processorCount() const override { return processors; }
    std::uint64_t physicalMemoryBytes() const override { return memoryBytes; }
    std::string operatingSystemVersionString() const override { return osVersion; }
    std::optional<std::string> localizedHostName() const override { return localizedName; }
    std::string hostName() const override { return networkName; }
};

}  // namespace vexo::platform
