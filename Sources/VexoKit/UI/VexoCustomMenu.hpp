/*
 * Describes one extra top-level menu as a title closure and its elements, so every title is read
 * the same way, by calling it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VexoKit/UI/VexoMenuElement.hpp"

namespace vexo {

/// One extra top-level menu: a title and its entries.
struct VexoCustomMenu {
    VexoCustomMenu(std::function<std::string()> menuTitle, std::vector<VexoMenuElement> menuElements)
        : title(std::move(menuTitle)), elements(std::move(menuElements)) {}
    // The string is captured by value, so the title stays valid after the caller's string is gone.
    VexoCustomMenu(const std::string& fixedTitle, std::vector<VexoMenuElement> menuElements)
        : title([fixedTitle] { return fixedTitle; }), elements(std::move(menuElements)) {}

    std::function<std::string()> title;
    std::vector<VexoMenuElement> elements;
};

}  // namespace vexo
