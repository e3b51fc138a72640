#pragma once

#include "VexoKesraApp/ViewModels/KesraSaveDialog.hpp"

namespace vexo {

/// The export commands' "save as" dialog over Qt's file dialog, over the application's active
/// window (or none).
class QtKesraSaveDialog final : public KesraSaveDialog {
public:
    std::optional<std::filesystem::path> run(ContentType contentType, const std::string& defaultName) override;
};

}  // namespace vexo
