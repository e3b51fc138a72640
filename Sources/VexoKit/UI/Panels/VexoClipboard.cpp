/*
 * Gives out one shared system clipboard, built on the first call and reused by every later call.
 */
#include "VexoKit/UI/Panels/VexoClipboard.hpp"

#include "VexoKit/UI/Panels/VexoSystemClipboard.hpp"

namespace vexo {

VexoClipboard::~VexoClipboard() = default;

std::shared_ptr<VexoClipboard> VexoClipboard::system() {
    static const auto clipboard = std::make_shared<VexoSystemClipboard>();
    return clipboard;
}

}  // namespace vexo
