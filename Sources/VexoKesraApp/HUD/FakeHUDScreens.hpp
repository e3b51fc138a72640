#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "VexoKesraApp/HUD/HUDScreens.hpp"

namespace vexo {

/// Screens a test scripts; `change` replaces them and calls the handler as the desktop would.
class FakeHUDScreens final : public HUDScreens {
public:
    std::vector<Screen> screens() override { return list; }
    void setChangeHandler(std::function<void()> handler) override { onChange = std::move(handler); }

    void change(std::vector<Screen> newList) {
        list = std::move(newList);
        if (onChange) onChange();
    }

    /// A screen without camera housing whose visible frame leaves a 25-point bar at the top.
    static Screen plain(std::string key, std::string name, double x, double width, double height) {
        return Screen{std::move(key), std::move(name), {x, 0, width, height}, {x, 0, width, height - 25}, 0, {}, {}};
    }

    std::vector<Screen> list;
    std::function<void()> onChange;
};

}  // namespace vexo
