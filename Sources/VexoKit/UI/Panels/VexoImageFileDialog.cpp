/*
 * Defines the out-of-line destructor and a process-wide desktop dialog, created on first call and
 * shared by every caller.
 */
#include "VexoKit/UI/Panels/VexoImageFileDialog.hpp"

#include "VexoKit/UI/Panels/VexoSystemImageFileDialog.hpp"

namespace vexo {

VexoImageFileDialog::~VexoImageFileDialog() = default;

std::shared_ptr<VexoImageFileDialog> VexoImageFileDialog::system() {
    static const auto dialog = std::make_shared<VexoSystemImageFileDialog>();
    return dialog;
}

}  // namespace vexo
