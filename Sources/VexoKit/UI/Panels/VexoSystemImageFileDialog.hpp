#pragma once

#include "VexoKit/UI/Panels/VexoImageFileDialog.hpp"

namespace vexo {

/// The desktop's open dialog through Qt: files only, several at once, PNG, JPEG, WebP and GIF
/// images by their extensions in either letter case.
class VexoSystemImageFileDialog final : public VexoImageFileDialog {
public:
    std::optional<std::vector<std::filesystem::path>> chooseImages(QWidget* parent, const QString& title) override;
    /// The dialog's name filter.
    static QString nameFilter();
};

}  // namespace vexo
