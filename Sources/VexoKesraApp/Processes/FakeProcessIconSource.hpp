/*
 * A test double that answers from maps a test fills in. Before each lookup it logs the pid or path
 * it was asked for, so a test can check the questions even when nothing matched.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/Processes/ProcessIconSource.hpp"

namespace vexo {

/// Answers with the icons a test scripts and records every question.
class FakeProcessIconSource final : public ProcessIconSource {
public:
    std::optional<QImage> runningApplicationIcon(std::int32_t pid) override {
        askedPIDs.push_back(pid);
        const auto found = windowIcons.find(pid);
        // A pid that is not in the map gives none.
        return found == windowIcons.end() ? std::nullopt : std::optional<QImage>(found->second);
    }
    std::optional<QImage> fileIcon(const std::string& path) override {
        askedPaths.push_back(path);
        const auto found = fileIcons.find(path);
        return found == fileIcons.end() ? std::nullopt : std::optional<QImage>(found->second);
    }

    std::map<std::int32_t, QImage> windowIcons;
    std::map<std::string, QImage> fileIcons;
    // Questions are kept in the order asked, including repeats.
    std::vector<std::int32_t> askedPIDs;
    std::vector<std::string> askedPaths;
};

}  // namespace vexo
