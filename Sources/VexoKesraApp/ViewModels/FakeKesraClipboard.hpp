#pragma once

#include <string>
#include <vector>

#include "VexoKesraApp/ViewModels/KesraClipboard.hpp"

namespace vexo {

/// Keeps every text put on it, the latest last.
class FakeKesraClipboard final : public KesraClipboard {
public:
    void setPlainText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace vexo
