#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

class QWidget;

namespace vexo {

/// Asks the user for image files to attach (PNG, JPEG, WebP, GIF; several at once).
class VexoImageFileDialog {
public:
    virtual ~VexoImageFileDialog();

    /// The chosen files in the dialog's order; none when the user cancels. Runs modally.
    virtual std::optional<std::vector<std::filesystem::path>> chooseImages(QWidget* parent, const QString& title) = 0;

    /// The desktop's open dialog.
    static std::shared_ptr<VexoImageFileDialog> system();
};

}  // namespace vexo
