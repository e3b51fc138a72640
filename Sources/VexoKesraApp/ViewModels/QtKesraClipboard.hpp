#pragma once

#include "VexoKesraApp/ViewModels/KesraClipboard.hpp"

namespace vexo {

/// The desktop's clipboard through Qt. Without a GUI application (a headless run) there is no
/// clipboard and nothing happens.
class QtKesraClipboard final : public KesraClipboard {
public:
    void setPlainText(const std::string& text) override;
};

}  // namespace vexo
