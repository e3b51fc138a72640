#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexo {

/// Short texts for byte counts, byte rates and durations, and spreadsheet-safe CSV fields.
/// Units are decimal (1 KB = 1000 bytes); the decimal separator is always ".", whatever
/// the process locale. Stateless: safe on any thread.
struct VexoByteFormatter {
    /// "512 B", "1.5 KB", "12.3 MB", "1.50 GB", "2.00 TB". The unit is chosen on the count,
    /// so 999 999 bytes give "1000.0 KB". Negative counts show as "0 B".
    static std::string format(std::int64_t bytes);
    /// "999 B/s", "1.0 KB/s", "2.5 MB/s", "1.00 GB/s". Negative or NaN rates give "0 B/s".
    static std::string formatRate(double bytesPerSecond);
    /// The short rate of a tray cell: "999B", "1K", "1000K", "1.0M", "2.5G". Whole numbers are
    /// rounded half away from zero after the unit is chosen (999 500 gives "1000K"). Negative
    /// rates count as 0; NaN and infinity give "--".
    static std::string compactRate(double bytesPerSecond);
    /// "mm:ss" below one hour, otherwise "h:mm:ss" with unpadded, unlimited hours; seconds are
    /// rounded half away from zero first, and negative durations give "00:00". A NaN counts
    /// as 0 and durations beyond the 64-bit range are clamped to it.
    static std::string formatDuration(double seconds);
    /// The text as one double-quoted CSV field with embedded quotes doubled; a text whose first
    /// character is a formula starter (= + - @ tab CR) gets a leading "'" so spreadsheets show
    /// it as text.
    static std::string csvSafeField(std::string_view text);
    /// (original - optimized) / original * 100; 0 when original is below 1. Not clamped.
    static double savingsPercent(std::int64_t original, std::int64_t optimized);
};

}  // namespace vexo
