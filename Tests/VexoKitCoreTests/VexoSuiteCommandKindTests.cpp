/*
 * Pins down the command kind enumeration: its 139 cases and their order, and how many fall into
 * each execution style. It also checks the owner, raw name and style of the kinds this product
 * sends and answers, and that each application owns one contiguous run of cases named after its
 * short name. Raw values double as JSON strings and must match exactly, case included.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using Style = VexoSuiteCommandExecutionStyle;

TEST(VexoSuiteCommandKind, CountsByStyleAndOrder) {
    const auto kinds = allCases<VexoSuiteCommandKind>();
    ASSERT_EQ(kinds.size(), 139u);
    EXPECT_EQ(kinds.front(), VexoSuiteCommandKind::memraSmartOffload);
    EXPECT_EQ(kinds[15], VexoSuiteCommandKind::kesraToggleHUD);  // position 16, counted from 1

    std::map<Style, int> counts;
    int headless = 0;
    for (auto kind : kinds) {
        ++counts[executionStyle(kind)];
        // isHeadlessFeature must agree with the headless style count, 75.
        if (isHeadlessFeature(kind)) ++headless;
    }
    EXPECT_EQ(counts[Style::headlessFeature], 75);
    EXPECT_EQ(counts[Style::overlayOrMiniUI], 14);
    EXPECT_EQ(counts[Style::openUI], 50);
    EXPECT_EQ(headless, 75);
}

TEST(VexoSuiteCommandKind, TheKindsThisProductSendsAndAnswers) {
    struct Row {
        int position;
        const char* raw;
        VexoSuiteApp app;
        Style style;
    };
    // Positions count from 1, as in the enumeration order checked above.
    const Row rows[] = {
        {1, "memraSmartOffload", VexoSuiteApp::vexoMemra, Style::headlessFeature},
        {3, "memraThawAll", VexoSuiteApp::vexoMemra, Style::headlessFeature},
        {4, "memraFreezePID", VexoSuiteApp::vexoMemra, Style::headlessFeature},
        {5, "memraOpenDiskLab", VexoSuiteApp::vexoMemra, Style::openUI},
        {8, "haltAllFrozen", VexoSuiteApp::vexoHalt, Style::headlessFeature},
        {9, "haltOpenCrosshair", VexoSuiteApp::vexoHalt, Style::overlayOrMiniUI},
        {10, "haltToggleQuickHUD", VexoSuiteApp::vexoHalt, Style::overlayOrMiniUI},
        {11, "haltProcessTree", VexoSuiteApp::vexoHalt, Style::headlessFeature},
        {12, "haltInspectPID", VexoSuiteApp::vexoHalt, Style::openUI},
        {13, "haltOpenAnalytics24h", VexoSuiteApp::vexoHalt, Style::openUI},
        {16, "kesraToggleHUD", VexoSuiteApp::vexoKesra, Style::overlayOrMiniUI},
        {17, "kesraOpenMemoryDisk", VexoSuiteApp::vexoKesra, Style::openUI},
        {18, "kesraOpenThermalsPower", VexoSuiteApp::vexoKesra, Style::openUI},
        {19, "kesraStartThermalBenchmark", VexoSuiteApp::vexoKesra, Style::openUI},
    };
    const auto kinds = allCases<VexoSuiteCommandKind>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        // Converts the 1-based position into an index.
        const auto kind = kinds[static_cast<std::size_t>(row.position - 1)];
        EXPECT_EQ(rawValue(kind), row.raw);
        EXPECT_EQ(owningApp(kind), row.app);
        EXPECT_EQ(executionStyle(kind), row.style);
    }
}

TEST(VexoSuiteCommandKind, ApplicationsOwnContiguousRunsNamedAfterThem) {
    // Positions 1–7 VexoMemra, 8–15 VexoHalt, 16–19 VexoKesra, then 37 further siblings; every
    // case name starts with its owner's short name.
    const auto kinds = allCases<VexoSuiteCommandKind>();
    std::vector<VexoSuiteApp> runs;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto app = owningApp(kinds[i]);
        // Drops the first four characters of the lowercased name, so "vexomemra" gives "memra",
        // the prefix of "memraSmartOffload".
        const std::string shortName = lowercasedName(app).substr(4);
        EXPECT_TRUE(rawValue(kinds[i]).starts_with(shortName)) << rawValue(kinds[i]);
        // Starts a new run each time the owner changes from the previous case.
        if (runs.empty() || runs.back() != app) runs.push_back(app);
        const auto expected = i < 7    ? std::optional(VexoSuiteApp::vexoMemra)
                              : i < 15 ? std::optional(VexoSuiteApp::vexoHalt)
                              : i < 19 ? std::optional(VexoSuiteApp::vexoKesra)
                                       : std::nullopt;
        if (expected) {
            EXPECT_EQ(app, *expected) << "position " << i + 1;
        }
    }
    // An owner appearing in two runs would make the set smaller than the list.
    EXPECT_EQ(std::set<VexoSuiteApp>(runs.begin(), runs.end()).size(), runs.size()) << "an owner's kinds are split";
    // Three named runs plus 37 sibling runs make 40.
    EXPECT_EQ(runs.size(), 40u);
}

TEST(VexoSuiteCommandKind, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(enumFromRaw<VexoSuiteCommandKind>("memraSmartOffload"), VexoSuiteCommandKind::memraSmartOffload);
    // Case changes, surrounding spaces and the empty string all fail to parse.
    for (const char* text : {"MemraSmartOffload", " memraSmartOffload", "memrasmartoffload", ""}) {
        EXPECT_EQ(enumFromRaw<VexoSuiteCommandKind>(text), std::nullopt) << '"' << text << '"';
    }
    EXPECT_EQ(toJSON(VexoSuiteCommandKind::haltInspectPID).dump(), "\"haltInspectPID\"");
    // Decoding from JSON is just as strict and throws on a wrong case.
    EXPECT_THROW(fromJSON<VexoSuiteCommandKind>(Json("HaltInspectPID")), JSONDecodingError);

    EXPECT_EQ(enumFromRaw<Style>("headlessFeature"), Style::headlessFeature);
    EXPECT_EQ(enumFromRaw<Style>("overlayOrMiniUI"), Style::overlayOrMiniUI);
    EXPECT_EQ(enumFromRaw<Style>("openUI"), Style::openUI);
    EXPECT_EQ(enumFromRaw<Style>("OpenUI"), std::nullopt);
}

}  // namespace
}  // namespace vexo
