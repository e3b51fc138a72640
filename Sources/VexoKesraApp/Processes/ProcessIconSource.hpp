#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QImage>

namespace vexo {

/// Where process icons come from: the desktop's running applications and the icons of program
/// files. Main thread.
class ProcessIconSource {
public:
    virtual ~ProcessIconSource() = default;

    /// The icon of the running application whose process is `pid` (its window's icon); none
    /// when it shows no window or the window has no icon.
    virtual std::optional<QImage> runningApplicationIcon(std::int32_t pid) = 0;
    /// The icon of the program file or application bundle at `path`; none when the desktop
    /// knows no icon for it.
    virtual std::optional<QImage> fileIcon(const std::string& path) = 0;
};

}  // namespace vexo
