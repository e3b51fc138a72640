/*
 * Builds a HardwareProfile from named system-control values and process facts, using a fixed
 * default for any value that is missing or empty. String values pass through sysctlString, which
 * cuts the text at its first NUL, decodes it as UTF-8 with replacement and trims white space at
 * both ends. Integer values pass through unchanged. The Apple Silicon flag is derived from the
 * final architecture and chip strings, so the defaults count as well. Uptime is the span from the
 * steady clock's zero point to the given reading, floored at 0.
 */
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

/// Length of the white-space or line-break character at the start (or, with `fromEnd`, at the
/// end) of UTF-8 text; 0 when there is none.
std::size_t whiteSpaceLength(std::string_view text, bool fromEnd) {
    // Multi-byte UTF-8 sequences that count as white space; each is matched whole against the
    // start or end of the text.
    static constexpr std::array<std::string_view, 19> kUnicode{
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
        "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
        "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    // Empty text gives 0, which also ends the trimming loops in trimmedWhiteSpace.
    if (text.empty()) return 0;
    const char c = fromEnd ? text.back() : text.front();
    // The ASCII space and the control range '\t'..'\r' are one byte each. They are checked before
    // the multi-byte list, so the common case ends here.
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    for (const auto space : kUnicode) {
        // Returns the full sequence length, so trimming removes a multi-byte character in one step
        // and never splits it.
        if (fromEnd ? text.ends_with(space) : text.starts_with(space)) return space.size();
    }
    return 0;
}

// Strips every leading run, then every trailing run; for example "  M1 \n" becomes "M1", and text
// made only of blanks becomes empty.
std::string trimmedWhiteSpace(std::string_view text) {
    while (const auto n = whiteSpaceLength(text, false)) text.remove_prefix(n);
    while (const auto n = whiteSpaceLength(text, true)) text.remove_suffix(n);
    return std::string(text);
}

std::string lowercasedText(std::string text) {
    // Each byte goes through unsigned char so std::tolower never receives a negative argument for
    // bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::int64_t clampToInt64(std::uint64_t value) {
    // Values above the signed maximum saturate to it instead of turning negative.
    return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(value);
}

}  // namespace

std::optional<std::string> HardwareProfileReader::sysctlString(const platform::MachineFacts& facts,
                                                               std::string_view name) {
    const auto raw = facts.sysctlString(name);
    // Only an absent or empty value yields nullopt and so the caller's default. A value made only
    // of blanks is not empty here: it comes back as an empty string, and the default is not used.
    if (!raw || raw->empty()) return std::nullopt;
    std::string_view bytes = *raw;
    // Drops the terminator and anything after it; for example "arm64\0" becomes "arm64".
    if (const auto zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    return trimmedWhiteSpace(UTF8Decoder::decodeReplacing(bytes));
}

std::optional<std::int64_t> HardwareProfileReader::sysctlInt64(const platform::MachineFacts& facts,
                                                               std::string_view name) {
    return facts.sysctlInt64(name);
}

HardwareProfile HardwareProfileReader::read(const platform::MachineFacts& facts) {
    HardwareProfile profile;
    profile.modelName = sysctlString(facts, "hw.model").value_or("Mac");
    profile.chipName = sysctlString(facts, "machdep.cpu.brand_string").value_or("Apple Silicon");
    profile.architecture = sysctlString(facts, "hw.machine").value_or("arm64");
    // processorCount is used only when hw.ncpu is absent. The next line raises 0 or a negative
    // count to 1.
    const std::int64_t logical = sysctlInt64(facts, "hw.ncpu").value_or(facts.processorCount());
    profile.totalCores = logical > 1 ? logical : 1;
    // Missing per-level core counts stay 0; they are not derived from the total.
    profile.performanceCores = sysctlInt64(facts, "hw.perflevel0.physicalcpu").value_or(0);
    profile.efficiencyCores = sysctlInt64(facts, "hw.perflevel1.physicalcpu").value_or(0);
    profile.totalMemoryBytes = clampToInt64(facts.physicalMemoryBytes());
    profile.osVersionString = facts.operatingSystemVersionString();
    // The localized host name wins when present; the plain host name is the fallback.
    profile.hostName = facts.localizedHostName().value_or(facts.hostName());
    // Lowercasing makes both matches case-insensitive. The default "arm64" contains "arm", so the
    // flag is true even when hw.machine is missing.
    profile.isAppleSilicon = lowercasedText(profile.architecture).find("arm") != std::string::npos ||
                             lowercasedText(profile.chipName).find("apple") != std::string::npos;
    return profile;
}

double HardwareProfileReader::readUptimeSeconds(SteadyTime now) {
    // A negative span, from a reading before the zero point, is clamped to 0.
    return std::max(secondsBetween(SteadyTime{}, now), 0.0);
}

}  // namespace vexo
