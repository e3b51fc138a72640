#pragma once

// A private folder for the tests of the services that keep files, and whole-file reads.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"
#include "VexoKesraCore/Services/FlightRecordingRun.hpp"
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

using test::TempDir;
using test::writeFile;

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The file's lines without their line feeds; a last line without one is kept too.
inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace vexo::testing
