#pragma once

// A private folder for the tests of the services that keep files, and whole-file reads.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Support/ChildProcess.hpp"
#include "Support/SpawnedProgram.hpp"

#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"
#include "VexoKesraCore/Services/FlightRecordingRun.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {

/// Failure messages show the records as their JSON.
template <class Record>
void printAsJSON(const Record& record, std::ostream* out) {
    try {
        *out << toJSON(record).dump();
    } catch (const std::exception& error) {
        *out << "(not encodable: " << error.what() << ")";
    }
}
inline void PrintTo(const BlackboxMinuteRecord& record, std::ostream* out) {
    printAsJSON(record, out);
}
inline void PrintTo(const FlightRecordingRun& run, std::ostream* out) {
    printAsJSON(run, out);
}

}  // namespace vexo

namespace vexo::testing {

using test::writeFile;

/// The file's lines without their line feeds; a last line without one is kept too.
inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// A log in `folder`, mirrored nowhere.
inline std::shared_ptr<VexoAppLogger> logIn(const std::filesystem::path& folder) {
    return std::make_shared<VexoAppLogger>("VexoKesra", folder, 1 << 20, 2, VexoAppLogger::VersionProvider{},
                                           VexoAppLogger::Environment{});
}

/// The log's lines in `folder`, oldest first, as "level category: message".
inline std::vector<std::string> logLinesIn(const std::filesystem::path& folder) {
    const auto newestFirst = logIn(folder)->recentEntries(1000, VexoLogLevel::debug);
    std::vector<std::string> lines;
    for (auto entry = newestFirst.rbegin(); entry != newestFirst.rend(); ++entry) {
        lines.push_back(std::string(rawValue(entry->level)) + " " + entry->category + ": " + entry->message);
    }
    return lines;
}

/// Where a file the store could not use is moved aside: "<name>.invalid", then ".invalid.<number>".
inline std::filesystem::path setAsideCopy(const std::filesystem::path& file, int number = 1) {
    std::filesystem::path copy = file;
    copy += number == 1 ? std::string(".invalid") : ".invalid." + std::to_string(number);
    return copy;
}

/// A folder for files saved many times over: in memory when the machine has /dev/shm. What
/// reaches the page cache is all a test of the files' contents needs; the disk's flush latency
/// would only slow it.
inline std::optional<std::string> memoryBackedTemp() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::nullopt;
}

/// Runs `step` as a user who cannot read a file of mode 000: this process, or, when the tests run
/// as root (who reads any file), a child that has become `nobody` after `folder` and everything
/// in it were given to it. True when `step` returned true.
inline bool runWithoutReadingMode000Files(const std::filesystem::path& folder, const std::function<bool()>& step) {
    if (!test::canChangeUser()) return step();
    bool owned = ::lchown(folder.c_str(), test::nobodyUser, test::nobodyUser) == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        owned = owned && ::lchown(entry.path().c_str(), test::nobodyUser, test::nobodyUser) == 0;
    }
    return owned && test::runAsNobody(step);
}

}  // namespace vexo::testing
