#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/Processes/ProcessIconSource.hpp"

struct xcb_connection_t;

namespace vexo {

/// Process icons on a Linux desktop. A running application's icon is the `_NET_WM_ICON` of a
/// top-level window (from the window manager's `_NET_CLIENT_LIST`) whose `_NET_WM_PID` is the
/// process. A program file's icon is that of the desktop entry (`.desktop` in the XDG data
/// folders' "applications") that starts it: the entry whose program resolves to the same file,
/// else (an application bundle) one whose program lies inside the folder, else one whose program
/// has the same file name; the entry's icon is a file, a theme icon or a picture in
/// "/usr/share/pixmaps".
class LinuxProcessIconSource final : public ProcessIconSource {
public:
    /// Largest side, in pixels, of the pictures handed out.
    static constexpr int pictureSide = 48;

    /// `display`: the X display to read windows from (absent: $DISPLAY; no display, no window
    /// icons). `applicationFolders`: where desktop entries are read (absent: the XDG data
    /// folders' "applications", the user's first). `searchPath`: the folders a program named
    /// without a path is looked for in (absent: $PATH).
    explicit LinuxProcessIconSource(std::optional<std::string> display = std::nullopt,
                                    std::optional<std::vector<std::filesystem::path>> applicationFolders = std::nullopt,
                                    std::optional<std::vector<std::filesystem::path>> searchPath = std::nullopt);
    ~LinuxProcessIconSource() override;
    LinuxProcessIconSource(const LinuxProcessIconSource&) = delete;
    LinuxProcessIconSource& operator=(const LinuxProcessIconSource&) = delete;

    std::optional<QImage> runningApplicationIcon(std::int32_t pid) override;
    std::optional<QImage> fileIcon(const std::string& path) override;

    /// One desktop entry as the index keeps it.
    struct DesktopEntry {
        /// The program's file, resolved through the search path and symbolic links.
        std::filesystem::path program;
        std::string icon;
    };
    /// The program and icon of a desktop entry's text; none for a hidden entry, one without
    /// "Exec" or "Icon", or one whose program is not found.
    static std::optional<DesktopEntry> parseDesktopEntry(const std::string& text,
                                                         const std::vector<std::filesystem::path>& searchPath);
    /// The best picture of a `_NET_WM_ICON` value (width, height, then width × height ARGB
    /// words, repeated): the smallest at least `pictureSide` wide, else the largest.
    static std::optional<QImage> pickWindowIcon(const std::uint32_t* words, std::size_t count);

private:
    void buildIndex();
    std::optional<QImage> iconNamed(const std::string& icon) const;
    xcb_connection_t* connection();

    std::optional<std::string> display_;
    std::vector<std::filesystem::path> applicationFolders_;
    std::vector<std::filesystem::path> searchPath_;
    bool indexBuilt_ = false;
    std::vector<DesktopEntry> entries_;
    std::map<std::filesystem::path, std::string> iconByProgram_;
    std::map<std::string, std::string> iconByFileName_;
    xcb_connection_t* connection_ = nullptr;
    bool connectionTried_ = false;
};

}  // namespace vexo
