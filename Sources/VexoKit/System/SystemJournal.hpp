#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "VexoKit/System/VexoLogLevel.hpp"

namespace vexo {

/// The system's log: the systemd journal. Each message carries the subsystem and category as
/// the journal fields SUBSYSTEM and CATEGORY; debug is priority 7 (debug), info 6 (info), warn
/// and error 3 (error).
struct SystemJournal {
    /// The "FIELD=value" texts of one message, MESSAGE first.
    static std::vector<std::string> fields(std::string_view subsystem, std::string_view category,
                                           VexoLogLevel level, std::string_view message);
    /// Hands the fields to the journal; without a journal nothing happens.
    static void send(const std::vector<std::string>& fields);
};

}  // namespace vexo
