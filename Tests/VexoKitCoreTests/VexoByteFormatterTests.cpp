/*
 * Pins the exact text the byte formatter produces for sizes, rates, compact rates, durations, CSV
 * fields and savings percentages. Each table lists inputs at the edge of a unit or rounding step,
 * together with negative, NaN, infinite and extreme 64-bit inputs. The last test switches the
 * numeric locale to one with a decimal comma and checks that the output still uses a point.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "KitTestSupport.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Units step by 1000, not 1024, and the decimals follow the unit: none for B, one for KB and MB,
// two for GB and TB. A value just under a threshold, such as 999'999, stays in the lower unit and
// rounds to 1000.0 KB rather than moving up to 1.0 MB. Negatives, even the 64-bit minimum, give 0
// B.
TEST(VexoByteFormatter, ByteCountsPickTheUnitOnTheCount) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {999, "999 B"},
        {-5, "0 B"},
        {std::numeric_limits<std::int64_t>::min(), "0 B"},
        {1000, "1.0 KB"},
        {1536, "1.5 KB"},
        {999'999, "1000.0 KB"},
        {1'000'000, "1.0 MB"},
        {999'999'999, "1000.0 MB"},
        {1'500'000'000, "1.50 GB"},
        {999'999'999'999, "1000.00 GB"},
        {2'000'000'000'000, "2.00 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.04 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoByteFormatter::format(c.bytes), c.text) << c.bytes;
}

// The row is chosen on the raw rate and rounding comes after it. So 999.6 stays in B/s and prints
// 1000 B/s, and 999'960 stays in KB/s as 1000.0 KB/s. NaN and negative rates print 0 B/s.
TEST(VexoByteFormatter, RatesRoundAfterThePickedRow) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {
        {std::nan(""), "0 B/s"},
        {-10, "0 B/s"},
        {0, "0 B/s"},
        {0.5, "1 B/s"},
        {999.4, "999 B/s"},
        {999.6, "1000 B/s"},
        {1000, "1.0 KB/s"},
        {999'960, "1000.0 KB/s"},
        {2'500'000, "2.5 MB/s"},
        {1'000'000'000, "1.00 GB/s"},
        {12'345'678'901, "12.35 GB/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoByteFormatter::formatRate(c.rate), c.text) << c.rate;
}

// Compact rates drop the space and use a single letter. K has no decimals, so 1499 gives 1K and
// 1500 gives 2K, while M and G keep one decimal. NaN and infinity print "--", unlike negatives,
// which print 0B.
TEST(VexoByteFormatter, CompactRatesRoundAfterThePickedUnit) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {
        {0, "0B"},
        {999, "999B"},
        {999.6, "1000B"},
        {1000, "1K"},
        {1499, "1K"},
        {1500, "2K"},
        {999'500, "1000K"},
        {1'000'000, "1.0M"},
        {999'960'000, "1000.0M"},
        {2'500'000'000, "2.5G"},
        {-10, "0B"},
        {std::nan(""), "--"},
        {std::numeric_limits<double>::infinity(), "--"},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoByteFormatter::compactRate(c.rate), c.text) << c.rate;
}

// Seconds are rounded first and the format is chosen on the rounded value. So 3599.4 becomes 3599
// and stays mm:ss, while 3599.5 becomes 3600 and switches to h:mm:ss. Hours are not capped:
// 100'000 s gives 27:46:40.
TEST(VexoByteFormatter, DurationsSwitchToHoursAfterRounding) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {-5, "00:00"},
        {0.4, "00:00"},
        {59.6, "01:00"},
        {61, "01:01"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"},
        {3600, "1:00:00"},
        {36'000, "10:00:00"},
        {100'000, "27:46:40"},
        {360'000, "100:00:00"},
        // Outside the callers' domain: must not be undefined behaviour.
        {std::nan(""), "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00"},
        {std::numeric_limits<double>::infinity(), "2562047788015215:30:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoByteFormatter::formatDuration(c.seconds), c.text) << c.seconds;
}

// A field starting with =, +, -, @, tab or carriage return gets a leading apostrophe. Every field
// is then wrapped in double quotes, with inner quotes doubled. Only the first character counts, so
// "a=b" is left alone.
TEST(VexoByteFormatter, CsvFieldsAreQuotedAndFormulasDefused) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"=x", "\"'=x\""},
        {"=SUM(A1:A9)", "\"'=SUM(A1:A9)\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@cmd", "\"'@cmd\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=\"a\"", "\"'=\"\"a\"\"\""},
        {"a=b", "\"a=b\""},
        // CR LF is one character, not a carriage return; a starter with a combining mark
        // is another character too.
        {"\r\nx", "\"\r\nx\""},
        {"=\xCC\x81x", "\"=\xCC\x81x\""},
    };
    for (const auto& c : cases) EXPECT_EQ(VexoByteFormatter::csvSafeField(c.in), c.out) << c.in;
}

// The cases fit (original − new) / original × 100. For example, 200 to 50 saves 75, 100 to 150
// gives −50, and 100 to −100 gives 200. An original of zero or below gives 0.
TEST(VexoByteFormatter, SavingsPercent) {
    EXPECT_EQ(VexoByteFormatter::savingsPercent(0, 50), 0);
    EXPECT_EQ(VexoByteFormatter::savingsPercent(-10, 5), 0);
    EXPECT_DOUBLE_EQ(VexoByteFormatter::savingsPercent(200, 50), 75);
    EXPECT_DOUBLE_EQ(VexoByteFormatter::savingsPercent(100, 150), -50);
    EXPECT_DOUBLE_EQ(VexoByteFormatter::savingsPercent(100, -100), 200);
    // A difference beyond 64 bits must not overflow.
    EXPECT_GT(VexoByteFormatter::savingsPercent(std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min()),
              199.0);
}

TEST(VexoByteFormatter, DecimalPointIgnoresTheProcessLocale) {
    // German writes "1,5". Build the locale into a temporary folder when the system lacks it.
    TempDir dir;
    // LOCPATH is cleared here and restored at scope end, so the first setlocale sees only system
    // locales and the later setenv does not leak into other tests.
    ScopedEnv locpath("LOCPATH", std::nullopt);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // localedef compiles the German definition into the temporary folder; if that fails, the
        // test is skipped rather than failed.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
        ::setenv("LOCPATH", dir.path().c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE does not load";
    }
    char probe[16];
    // Formatting 1.5 with snprintf proves the comma locale is really active before the formatter
    // is checked.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");  // the locale is in effect
    EXPECT_EQ(VexoByteFormatter::format(1536), "1.5 KB");
    EXPECT_EQ(VexoByteFormatter::format(1'500'000'000), "1.50 GB");
    EXPECT_EQ(VexoByteFormatter::formatRate(2'500'000), "2.5 MB/s");
    // Resets LC_NUMERIC to C so that later tests in this process see the default decimal point
    // again.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace vexo
