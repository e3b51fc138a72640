#pragma once

#include <filesystem>
#include <vector>

namespace vexo::platform {

/// The desktop's file manager: shows files selected in their folders, or opens folders.
/// Requests are sent without waiting for the file manager; without one nothing happens.
class FileViewer {
public:
    virtual ~FileViewer() = default;

    /// Opens the folders of `items` with the items selected.
    virtual void selectItems(const std::vector<std::filesystem::path>& items) = 0;
    /// Opens each folder.
    virtual void openFolders(const std::vector<std::filesystem::path>& folders) = 0;
};

}  // namespace vexo::platform
