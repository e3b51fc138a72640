#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FileViewer/FileViewer.hpp"

namespace vexo::platform {

/// The file manager of the desktop session through org.freedesktop.FileManager1 on the session
/// bus: ShowItems selects files, ShowFolders opens folders, each with file URIs and an empty
/// start-up identifier. No bus or no file manager: nothing happens.
class LinuxFileViewer : public FileViewer {
public:
    /// `busAddress` replaces the session bus (a D-Bus address such as "unix:path=…"), for tests.
    explicit LinuxFileViewer(std::optional<std::string> busAddress = {});

    void selectItems(const std::vector<std::filesystem::path>& items) override;
    void openFolders(const std::vector<std::filesystem::path>& folders) override;

    /// "file://" and the absolute path with every byte other than A–Z, a–z, 0–9, "-", ".", "_",
    /// "~" and "/" percent-encoded.
    static std::string fileURI(const std::filesystem::path& path);

private:
    void call(const char* method, const std::vector<std::filesystem::path>& paths);

    std::optional<std::string> busAddress_;
};

}  // namespace vexo::platform
