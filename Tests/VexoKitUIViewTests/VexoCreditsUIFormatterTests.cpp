/*
 * Table-driven checks of the credits formatter's static functions: credit amounts per language,
 * byte sizes as MB or GB, and the text a limit field shows and parses back. Each row pairs an
 * input with the exact expected output, and a failure prints the input that caused it. One test
 * switches the C numeric locale to German to show that the output depends only on the language
 * argument, and it restores the saved locale at the end. The last test feeds editableNumberText
 * into parseLimitInput so the two stay inverse within 0.005.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <optional>
#include <string>

#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"

namespace vexo {
namespace {

using F = VexoCreditsUIFormatter;
using Limit = F::LimitInput;

// The rows set the fraction rule. Amounts of 100 or more round to whole credits (1234.56 gives
// 1,235 and 150.4 gives 150). Smaller amounts keep at most two decimals with trailing zeros
// dropped (7.25, 2.5, and 3.004 gives 3). 99.996 rounds up to 100. Negative, NaN and infinite
// amounts all show 0, and Turkish and German swap the grouping and decimal marks.
TEST(VexoCreditsUIFormatter, CreditsFollowTheLanguageAndTheFractionRule) {
    const struct {
        double amount;
        VexoLanguage language;
        const char* text;
    } cases[] = {
        {2500, VexoLanguage::en, "2,500"},
        {2500, VexoLanguage::tr, "2.500"},
        {1234.56, VexoLanguage::en, "1,235"},
        {1234.56, VexoLanguage::tr, "1.235"},
        {2.5, VexoLanguage::tr, "2,5"},
        {2.5, VexoLanguage::en, "2.5"},
        {12.5, VexoLanguage::tr, "12,5"},
        {7.25, VexoLanguage::en, "7.25"},
        {0.05, VexoLanguage::en, "0.05"},
        {3.004, VexoLanguage::en, "3"},
        {99.996, VexoLanguage::en, "100"},
        {100.4, VexoLanguage::en, "100"},
        {150.4, VexoLanguage::en, "150"},
        {0.001, VexoLanguage::en, "0"},
        {0, VexoLanguage::en, "0"},
        {-3, VexoLanguage::en, "0"},
        {-3, VexoLanguage::tr, "0"},
        {test::kNaN, VexoLanguage::en, "0"},
        {test::kInf, VexoLanguage::en, "0"},
        {-test::kInf, VexoLanguage::en, "0"},
        {1234567.8, VexoLanguage::de, "1.234.568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::formatCredits(c.amount, c.language), c.text)
            << c.amount << " in " << c.language.rawValue();
    }
}

TEST(VexoCreditsUIFormatter, CreditsIgnoreTheProcessLocale) {
    // Qt sets LC_NUMERIC from the environment; a German process locale must not leak in.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Querying with nullptr changes nothing. The returned name is copied into a string because the
    // next setlocale call may overwrite the buffer it points to.
    const std::string saved = previous != nullptr ? previous : "C";
    // If the German locale is not installed, a UTF-8 C locale is set instead so the test still
    // runs, though without a comma as the decimal mark.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C.UTF-8");
    EXPECT_EQ(F::formatCredits(2500.5, VexoLanguage::en), "2,500");
    EXPECT_EQ(F::formatCredits(2.5, VexoLanguage::en), "2.5");
    EXPECT_EQ(F::formatBytes(1073741824), "1.0 GB");
    EXPECT_EQ(F::editableNumberText(12.5), "12.50");
    EXPECT_EQ(F::parseLimitInput("12.5"), (Limit{true, 12.5}));
    // Puts the saved numeric locale back so later tests in the process see the original settings.
    // The checks above are EXPECT_, so a failure does not skip this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(VexoCreditsUIFormatter, Bytes) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, ""}, {-5, ""}, {1, "0 MB"}, {1073741823, "1024 MB"}, {1073741824, "1.0 GB"}, {5'500'000'000, "5.1 GB"},
    };
    // Zero and negative sizes give empty text. Below 1073741824 bytes the size shows as whole MB,
    // so 1073741823 bytes shows 1024 MB. From there on it shows one decimal of GB: 5500000000 /
    // 1073741824 is about 5.12, which gives 5.1 GB.
    for (const auto& c : cases) EXPECT_EQ(F::formatBytes(c.bytes), c.text) << c.bytes;
}

TEST(VexoCreditsUIFormatter, LimitInput) {
    const Limit unlimited{true, std::nullopt};
    const Limit invalid{false, std::nullopt};
    const struct {
        const char* text;
        Limit result;
    } cases[] = {
        {"", unlimited},
        {"   ", unlimited},
        {"\n\t ", unlimited},
        {"0", unlimited},
        {"0,0", unlimited},
        {" 12,5 ", {true, 12.5}},
        {"12.5", {true, 12.5}},
        {"1 000", {true, 1000}},
        {"1 000,5", {true, 1000.5}},
        {"1e3", {true, 1000}},
        {"\xC2\xA0" "25\xC2\xA0", {true, 25}},  // no-break spaces at the ends are trimmed
        {"-1", invalid},
        {"\xE2\x88\x92" "1", invalid},  // Unicode minus sign
        {"abc", invalid},
        {"inf", invalid},
        {"nan", invalid},
        {"1.000,5", invalid},  // reads as 1.000.5
        {"1\t000", invalid},
        {"1\xC2\xA0" "000", invalid},  // a no-break space inside stays
        {"12cr", invalid},
    };
    // Blank text and zero both mean no limit (valid, no value). Comma and point each work as the
    // decimal mark and a plain space groups thousands. Signs, words, units, tabs, inner no-break
    // spaces and a point used for grouping make the input invalid.
    for (const auto& c : cases) EXPECT_EQ(F::parseLimitInput(c.text), c.result) << '"' << c.text << '"';
}

// Editable text shows two decimals only when the rounded value keeps a fraction (12.5 gives 12.50,
// 12.996 gives 13) and never groups thousands (1500). No value, zero, negatives and non-finite
// values give empty text.
TEST(VexoCreditsUIFormatter, EditableTextReadsBack) {
    const struct {
        std::optional<double> value;
        const char* text;
    } cases[] = {
        {std::nullopt, ""}, {0.0, ""},       {-4.0, ""},     {test::kNaN, ""}, {test::kInf, ""}, {12.0, "12"},
        {1500.0, "1500"},   {12.5, "12.50"}, {0.75, "0.75"}, {12.996, "13"},   {0.001, "0"},     {12.004, "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::editableNumberText(c.value), c.text) << (c.value ? *c.value : -999);
    }

    // Every non-empty text reads back within 0.005; values below 0.005 come back unlimited.
    for (const double value : {12.0, 12.5, 0.75, 12.996, 33.333, 1e6 + 0.25}) {
        const auto back = F::parseLimitInput(F::editableNumberText(value));
        ASSERT_TRUE(back.valid && back.value) << value;
        EXPECT_NEAR(*back.value, value, 0.005) << value;
    }
    // 0.001 rounds to "0", which parses as the unlimited result rather than as a zero limit.
    EXPECT_EQ(F::parseLimitInput(F::editableNumberText(0.001)), (Limit{true, std::nullopt}));
}

}  // namespace
}  // namespace vexo
