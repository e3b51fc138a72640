#pragma once

#include "VexoKit/UI/Panels/VexoImageFileDialog.hpp"

namespace vexo {

/// A scripted open dialog for tests: answers with `choice` (none: cancelled) and counts its runs.
class VexoFakeImageFileDialog final : public VexoImageFileDialog {
public:
    std::optional<std::vector<std::filesystem::path>> choice;
    int runs = 0;

    std::optional<std::vector<std::filesystem::path>> chooseImages(QWidget*, const QString&) override {
        ++runs;
        return choice;
    }
};

}  // namespace vexo
