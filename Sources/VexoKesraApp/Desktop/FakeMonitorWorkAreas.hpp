#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"

namespace vexo {

/// A desktop a test scripts: its areas are what `desktop` says; `change` replaces it and calls
/// the handler as the desktop's change would.
class FakeMonitorWorkAreas final : public MonitorWorkAreas {
public:
    std::vector<std::optional<QRect>> areas(const std::vector<QRect>& monitors) override {
        return usableAreas(desktop, monitors);
    }
    void setChangeHandler(std::function<void()> handler) override { onChange = std::move(handler); }

    void change(Desktop next) {
        desktop = std::move(next);
        if (onChange) onChange();
    }

    Desktop desktop;
    std::function<void()> onChange;
};

}  // namespace vexo
