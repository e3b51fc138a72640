/*
 * Builds process errors from three payload kinds and gives their text in a chosen language. The
 * constructor makes the English text once from payload_, so payload_ must be declared, and
 * therefore initialised, before english_.
 */
#include "VexoKit/System/VexoProcessError.hpp"

#include <utility>

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

VexoProcessError::VexoProcessError(Payload payload)
    : payload_(std::move(payload)), english_(errorDescription(VexoLanguage::en)) {}

VexoProcessError VexoProcessError::binaryNotFound(std::string name) {
    return VexoProcessError(BinaryNotFound{std::move(name)});
}

VexoProcessError VexoProcessError::nonZeroExit(std::int32_t code, std::string stderr) {
    return VexoProcessError(NonZeroExit{code, std::move(stderr)});
}

VexoProcessError VexoProcessError::cancelled() {
    return VexoProcessError(Cancelled{});
}

std::string VexoProcessError::errorDescription() const {
    return errorDescription(VexoLanguage::current());
}

std::string VexoProcessError::errorDescription(VexoLanguage language) const {
    if (const auto* missing = std::get_if<BinaryNotFound>(&payload_)) {
        return vexoText("Required executable '" + missing->name + "' was not found.",
                        "Gerekli '" + missing->name + "' aracı bulunamadı.", language);
    }
    if (const auto* failed = std::get_if<NonZeroExit>(&payload_)) {
        // A non-zero exit shows the child's own trimmed stderr, untranslated. Only an empty or
        // all-blank stderr falls back to the code, so code 2 with "  \n" gives "Process exited
        // with code 2.".
        const std::string_view message = UnicodeText::trimWhitespaceAndNewlines(failed->stderr);
        if (!message.empty()) return std::string(message);
        return "Process exited with code " + std::to_string(failed->code) + ".";
    }
    // Any other payload is Cancelled.
    return vexoText("Operation cancelled.", "İşlem iptal edildi.", language);
}

}  // namespace vexo
