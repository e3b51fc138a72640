#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Platform/NettopRunner/FakeNettopRunner.hpp"
#include "Platform/NettopRunner/LinuxNettopRunner.hpp"
#include "VexoKesraCore/Readers/ProcessNetworkReader.hpp"

namespace vexo {
namespace {

using platform::FakeNettopRunner;
using Steady = std::chrono::steady_clock;
using Counters = ProcessNetworkReader::Counters;
using Sample = ProcessNetworkReader::CounterSample;

std::string tool(const char* name) {
    return std::string(VEXO_FIXTURES_DIR) + "/nettop/" + name;
}

/// The real runner on a fake tool that ends on its own, with a time limit far beyond what a loaded
/// machine needs to run it, so only the tool decides the outcome.
std::shared_ptr<platform::LinuxNettopRunner> unhurried(const char* name) {
    return std::make_shared<platform::LinuxNettopRunner>(tool(name), std::chrono::seconds(60));
}

struct ProcessNetworkFixture {
    std::shared_ptr<FakeNettopRunner> runner = std::make_shared<FakeNettopRunner>();
    Steady::time_point now = Steady::time_point{} + std::chrono::hours(1);
    ProcessNetworkReader reader{runner, [this] { return now; }};

    void advance(double seconds) {
        now += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
    }
};

TEST(ProcessNetworkReader, ParsesTheToolsCSV) {
    const auto counters = ProcessNetworkReader::parseNettopCSV(
        ",bytes_in,bytes_out,\n"
        "mail.sync.811,1200,300,\n"
        "  com.apple.WebKit.Networking.552,\t+77, 88 \r\n"
        "spaced.553 ,1,2,\n"      // identifier followed by a space
        "nodot,1,2,\n"            // no dot
        ".12,1,2,\n"              // nothing before the dot
        "zero.0,1,2,\n"           // identifier 0
        "word.abc,1,2,\n"         // identifier not a number
        "big.99999999999,1,2,\n"  // beyond 32 bits
        "short.13,1\n"            // only two fields
        "garbled.14,x,18446744073709551615,\v"
        "mail.sync.811,1300,310,\xE2\x80\xA8"  // later line of the same process replaces the earlier one
        "last.15,5,6");
    const Counters expected{
        {811, Sample{1300, 310, "mail.sync"}},
        {552, Sample{77, 88, "com.apple.WebKit.Networking"}},
        {14, Sample{0, 18446744073709551615u, "garbled"}},
        {15, Sample{5, 6, "last"}},
    };
    EXPECT_EQ(counters, expected);
    EXPECT_TRUE(ProcessNetworkReader::parseNettopCSV("").empty());
}

TEST(ProcessNetworkReader, RatesBetweenSuccessfulRuns) {
    ProcessNetworkFixture f;
    f.runner->outputs = {",bytes_in,bytes_out,\nmail.sync.811,1200,300,\nidle.99,0,0,\n",
                         ",bytes_in,bytes_out,\nmail.sync.811,4200,300,\nnew.7,10,0,\nidle.99,0,0,\n"};
    auto list = f.reader.sample(6, 2.5);
    // First run: every process with traffic, rates 0; the idle one is left out.
    EXPECT_EQ(list, std::vector<ProcessNetworkEntry>{ProcessNetworkEntry::make(811, "mail.sync", 0, 0, 1200, 300)});

    // 1 s later with a 2.5 s refresh: the same entries, no run.
    f.advance(1);
    EXPECT_EQ(f.reader.sample(6, 2.5), list);
    EXPECT_EQ(f.runner->runs, 1);

    // 3 s after the first run: 3000 more bytes in → 1000 B/s; a process first seen now gets rates 0.
    f.advance(2);
    list = f.reader.sample(6, 2.5);
    EXPECT_EQ(f.runner->runs, 2);
    EXPECT_EQ(list, (std::vector<ProcessNetworkEntry>{ProcessNetworkEntry::make(811, "mail.sync", 1000, 0, 4200, 300),
                                                      ProcessNetworkEntry::make(7, "new", 0, 0, 10, 0)}));
}

TEST(ProcessNetworkReader, RunsTooCloseTogetherGiveNoRates) {
    ProcessNetworkFixture f;
    f.runner->outputs = {"a.1,100,100,\n", "a.1,900,900,\n", "a.1,100,100,\n"};
    f.reader.sample(6, 0);
    f.advance(0.1);
    auto list = f.reader.sample(6, 0);
    EXPECT_EQ(list.at(0).totalBytesPerSec(), 0);
    EXPECT_EQ(list.at(0).totalInBytes, 900u);
    // Counters that went down give rate 0, not a wrapped figure.
    f.advance(1);
    list = f.reader.sample(6, 0);
    EXPECT_EQ(list.at(0).totalBytesPerSec(), 0);
}

TEST(ProcessNetworkReader, RanksByRateWithinOneBytePerSecondByTotals) {
    ProcessNetworkFixture f;
    f.runner->outputs = {"small.1,0,1000,\nbig.2,0,9000,\nfast.3,0,100,\nquiet.4,0,0,\n",
                         "small.1,0,6000,\nbig.2,0,13999,\nfast.3,0,20100,\nquiet.4,0,0,\n"};
    f.reader.sample(10, 0);
    f.advance(1);
    const auto list = f.reader.sample(10, 0);
    ASSERT_EQ(list.size(), 3u);
    // fast: 20000 B/s; small: 5000 B/s and big: 4999 B/s are within 1 B/s, so the larger total wins.
    EXPECT_EQ(list[0].name, "fast");
    EXPECT_EQ(list[1].name, "big");
    EXPECT_EQ(list[2].name, "small");
    // A limit cuts the sorted list; a limit of 0 still runs the tool and keeps the state.
    EXPECT_EQ(f.reader.sample(1, 0).size(), 1u);
    EXPECT_EQ(f.runner->runs, 3);
}

TEST(ProcessNetworkReader, AFailedRunKeepsThePreviousResult) {
    ProcessNetworkFixture f;
    f.runner->outputs = {"a.1,10,10,\n", std::nullopt, std::nullopt};
    const auto first = f.reader.sample(6, 2.5);
    f.advance(3);
    EXPECT_EQ(f.reader.sample(6, 2.5), first);     // the run failed
    EXPECT_TRUE(f.reader.sample(0, 2.5).empty());  // tries again at once (limit 0) and fails again
    EXPECT_EQ(f.runner->runs, 3);
    // The failed runs did not move the baseline: the interval runs from the first success.
    f.advance(5);
    f.runner->outputs = {"a.1,30,10,\n"};
    EXPECT_DOUBLE_EQ(f.reader.sample(6, 2.5).at(0).downloadBytesPerSec, 20.0 / 8);
    EXPECT_TRUE(ProcessNetworkReader{std::make_shared<FakeNettopRunner>()}.sample(6, 2.5).empty());
}

TEST(ProcessNetworkReader, WithFakeToolsThatPrintGrowHangOrFail) {
    // A tool whose counters grow by 3000 / 600 bytes per run: 1000 / 200 B/s over a 3 s interval.
    char stateTemplate[] = "/tmp/vexo-nettop-XXXXXX";
    const int fd = ::mkstemp(stateTemplate);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::setenv("VEXO_FAKE_NETTOP_STATE", stateTemplate, 1);
    Steady::time_point now = Steady::now();
    ProcessNetworkReader growing{unhurried("growing.sh"), [&now] { return now; }};
    EXPECT_EQ(growing.sample(6, 2.5).at(0).totalInBytes, 3000u);
    now += std::chrono::seconds(3);
    const auto list = growing.sample(6, 2.5);
    std::filesystem::remove(stateTemplate);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pid, 4000);
    EXPECT_EQ(list[0].name, "curl");
    EXPECT_DOUBLE_EQ(list[0].downloadBytesPerSec, 1000);
    EXPECT_DOUBLE_EQ(list[0].uploadBytesPerSec, 200);

    // The one-shot tool output as a whole.
    const auto printed = ProcessNetworkReader{unhurried("prints.sh")}.sample(6, 2.5);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].name, "firefox-esr");
    EXPECT_EQ(printed[1], ProcessNetworkEntry::make(811, "mail.sync", 0, 0, 1200, 300));

    // A tool that hangs past 1.5 s or fails: nothing, and the call returns once the tool is ended.
    // The hanging tool would sleep for 30 s, far past the bound.
    for (const char* name : {"hangs.sh", "fails.sh", "missing-tool"}) {
        const auto start = Steady::now();
        EXPECT_TRUE(
            ProcessNetworkReader{std::make_shared<platform::LinuxNettopRunner>(tool(name))}.sample(6, 2.5).empty())
            << name;
        EXPECT_LT(Steady::now() - start, std::chrono::seconds(15)) << name;
    }
}

}  // namespace
}  // namespace vexo
