/*
 * Converts a runtime-log entry to and from the one-line JSON form of the log file. encode and
 * decode handle the seven keys, and jsonLine and fromJSONLine add the line framing around them.
 */
#include "VexoKit/System/VexoLogEntry.hpp"

#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

Json JSONCoder<VexoLogEntry>::encode(const VexoLogEntry& entry) {
    return JSONObjectWriter()
        .field("id", entry.id)
        .field("timestamp", entry.timestamp)
        .field("level", entry.level)
        .field("category", entry.category)
        .field("message", entry.message)
        .field("version", entry.version)
        .field("build", entry.build)
        .take();
}

VexoLogEntry JSONCoder<VexoLogEntry>::decode(const Json& json) {
    const JSONObjectReader reader(json);
    return VexoLogEntry{reader.required<std::string>("id"),      reader.required<std::string>("timestamp"),
                        reader.required<VexoLogLevel>("level"),  reader.required<std::string>("category"),
                        reader.required<std::string>("message"), reader.required<std::string>("version"),
                        reader.required<std::string>("build")};
}

std::string VexoLogEntry::jsonLine() const {
    // nlohmann's objects keep their keys sorted; it never escapes "/", and "/" can only occur
    // inside strings of the compact text, so escaping it afterwards is exact.
    const std::string compact = JSONText::dump(JSONCoder<VexoLogEntry>::encode(*this));
    std::string line;
    // Eight spare bytes cover the line feed and a few slash escapes; more escapes simply let the
    // string grow.
    line.reserve(compact.size() + 8);
    for (const char c : compact) {
        // A message "a/b" comes out as "a\/b" in the line.
        if (c == '/') line.push_back('\\');
        line.push_back(c);
    }
    line.push_back('\n');
    return line;
}

std::optional<VexoLogEntry> VexoLogEntry::fromJSONLine(std::string_view line) {
    // With no callback and exceptions switched off, a malformed line gives a discarded value
    // instead of throwing; the parser reads "\/" back as "/".
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return JSONCoder<VexoLogEntry>::decode(json);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

}  // namespace vexo
