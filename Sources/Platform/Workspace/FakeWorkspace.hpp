#pragma once

#include <filesystem>
#include <vector>

#include "Platform/Workspace/Workspace.hpp"

namespace vexo::platform {

/// Scripted workspace for tests: lists `running`, records activations and open requests, and
/// answers open requests with `openSucceeds`.
class FakeWorkspace : public Workspace {
public:
    std::vector<RunningApplication> runningApplications() const override { return running; }
    void activate(const RunningApplication& application) override { activated.push_back(application); }
    bool openApplication(const std::filesystem::path& bundle) override {
        opened.push_back(bundle);
        return openSucceeds;
    }

    std::vector<RunningApplication> running;
    bool openSucceeds = true;
    std::vector<RunningApplication> activated;
    std::vector<std::filesystem::path> opened;
};

}  // namespace vexo::platform
