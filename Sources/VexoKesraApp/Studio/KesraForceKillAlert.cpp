/*
 * Builds the four texts of the force-kill confirmation for one process in the chosen language,
 * with its PID and a printable form of its name set into the message.
 */
#include "VexoKesraApp/Studio/KesraForceKillAlert.hpp"

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"

namespace vexo {

KesraForceKillAlert KesraForceKillAlert::make(const TopProcessEntry& process, VexoLanguage language) {
    const std::string pid = std::to_string(process.pid);
    // The process name passes through ForeignText::printable before it goes into either language's
    // message.
    const std::string name = ForeignText::printable(process.name);
    // The order follows the fields: title, message, cancel, confirm.
    return {
        vexoText("Force Kill Process (SIGKILL)", "Süreci Zorla Sonlandır (SIGKILL)", language),
        vexoText("Immediately force kill " + name + " (PID " + pid + ")? Unsaved changes in that app may be lost.",
                 name + " (PID " + pid + ") zorla sonlandırılsın mı? Kaydedilmemiş veriler kaybolabilir.",
                 language),
        vexoText("Cancel", "İptal", language),
        vexoText("Force Kill", "Zorla Sonlandır", language),
    };
}

}  // namespace vexo
