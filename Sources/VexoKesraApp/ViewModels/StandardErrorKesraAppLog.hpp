#pragma once

#include "VexoKesraApp/ViewModels/KesraAppLog.hpp"

namespace vexo {

/// Writes each line to standard error as "[level] category: message".
class StandardErrorKesraAppLog final : public KesraAppLog {
public:
    void log(Level level, std::string_view category, std::string_view message) override;
};

}  // namespace vexo
