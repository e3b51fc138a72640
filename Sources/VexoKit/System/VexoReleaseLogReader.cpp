/*
 * Reads the release log line by line: each non-empty line is parsed as JSON and decoded into a
 * record, optionally kept only when its app matches ignoring case, and the kept records are
 * returned last line first.
 */
#include "VexoKit/System/VexoReleaseLogReader.hpp"

#include <string_view>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

std::vector<VexoReleaseLogRecord> VexoReleaseLogReader::load(const std::filesystem::path& file,
                                                             const std::optional<std::string>& appName) {
    std::string text;
    // A truthy result from FileContents::read means the read failed; that, an empty file or
    // invalid UTF-8 all give no records.
    if (FileContents::read(file, text) || text.empty() || !UTF8::isValid(text)) return {};
    // The wanted name is lowercased once and compared against each record's lowercased app.
    const std::optional<std::string> wanted = appName ? std::optional(UnicodeText::lowercased(*appName)) : std::nullopt;

    std::vector<VexoReleaseLogRecord> records;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A final line without a newline consumes the rest.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty()) continue;
        // The non-throwing parse marks a malformed line as discarded so it can be skipped.
        const Json json = Json::parse(line, nullptr, false);
        if (json.is_discarded()) continue;
        try {
            auto record = JSONCoder<VexoReleaseLogRecord>::decode(json);
            // Only JSONDecodingError skips a line; any other exception leaves load.
            if (wanted && UnicodeText::lowercased(record.app) != *wanted) continue;
            records.push_back(std::move(record));
        } catch (const JSONDecodingError&) {
        }
    }
    // Built from reverse iterators, so the last line's record comes first.
    return {records.rbegin(), records.rend()};
}

std::vector<VexoReleaseLogRecord> VexoReleaseLogReader::loadBundled(const std::optional<std::string>& appName,
                                                                    const VexoBundle& bundle) {
    const auto file = bundle.pathForResource("release-log", "jsonl");
    if (!file) return {};
    return load(*file, appName);
}

}  // namespace vexo
