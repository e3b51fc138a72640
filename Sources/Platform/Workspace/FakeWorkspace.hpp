#pragma once

#include <filesystem>
#include <vector>

#include "Platform/Workspace/Workspace.hpp"

namespace vexo::platform {

/// Scripted workspace for tests: lists `running`, records activations, open requests and file
/// manager requests, and answers open requests with `openSucceeds`.
class FakeWorkspace : public Workspace {
public:
    std::vector<RunningApplication> runningApplications() const override { return running; }
    void activate(const RunningApplication& application) override { activated.push_back(application); }
    bool openApplication(const std::filesystem::path& bundle) override {
        opened.push_back(bundle);
        return openSucceeds;
    }

    void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) override {
        selected.push_back(files);
    }
    void openFolder(const std::filesystem::path& folder) override { openedFolders.push_back(folder); }

    std::vector<RunningApplication> running;
    bool openSucceeds = true;
    std::vector<RunningApplication> activated;
    std::vector<std::filesystem::path> opened;
    std::vector<std::vector<std::filesystem::path>> selected;
    std::vector<std::filesystem::path> openedFolders;
};

}  // namespace vexo::platform
