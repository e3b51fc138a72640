/*
 * Turns one log message into journal fields and hands them to the systemd journal when built with
 * libsystemd; otherwise send discards them. fields maps the level to a syslog priority and
 * prefixes each text with its field name, and send passes each text by pointer and length.
 */
#include "VexoKit/System/SystemJournal.hpp"

#include <syslog.h>

#if VEXO_HAVE_LIBSYSTEMD
#include <sys/uio.h>
#include <systemd/sd-journal.h>
#endif

namespace vexo {

namespace {

int priority(VexoLogLevel level) {
    switch (level) {
    case VexoLogLevel::debug:
        return LOG_DEBUG;
    case VexoLogLevel::info:
        return LOG_INFO;
    case VexoLogLevel::warn:
    case VexoLogLevel::error:
        return LOG_ERR;
    }
    // Reached only for a value outside the enum's named cases, which is then logged at error
    // priority.
    return LOG_ERR;
}

}  // namespace

std::vector<std::string> SystemJournal::fields(std::string_view subsystem, std::string_view category,
                                               VexoLogLevel level, std::string_view message) {
    return {"MESSAGE=" + std::string(message), "PRIORITY=" + std::to_string(priority(level)),
            "SUBSYSTEM=" + std::string(subsystem), "CATEGORY=" + std::string(category)};
}

void SystemJournal::send(const std::vector<std::string>& fields) {
#if VEXO_HAVE_LIBSYSTEMD
    std::vector<iovec> vectors;
    vectors.reserve(fields.size());
    for (const auto& field : fields) vectors.push_back({const_cast<char*>(field.data()), field.size()});
    // A missing journal (no systemd, a container) is not an error of the caller.
    (void)sd_journal_sendv(vectors.data(), static_cast<int>(vectors.size()));
#else
    (void)fields;
#endif
}

}  // namespace vexo
