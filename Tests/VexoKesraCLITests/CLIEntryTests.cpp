#include <gtest/gtest.h>

#include <sstream>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

namespace vexo {
namespace {

struct Run {
    int status;
    std::string out;
    std::string err;
};

Run run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = VexoKesraCLIMain::main(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CLIEntry, HelpPrintsTheUsageTextAndWinsOverEverything) {
    for (auto args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--json", "--help"}, {"-v", "-h"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, VexoKesraCLIMain::usageText() + "\n");
    }
    const std::string& usage = VexoKesraCLIMain::usageText();
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 20);
    EXPECT_NE(usage.back(), '\n');
    EXPECT_NE(usage.find("\n  --watch [seconds]              Stream live telemetry every N seconds (default 1s)\n"),
              std::string::npos);
}

TEST(CLIEntry, VersionLine) {
    for (auto args : std::vector<std::vector<std::string>>{{"--version"}, {"-v"}, {"-v", "--set-fan", "auto"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "vexokesra-cli 1.2.0 (Morvane Suite)\n");
        EXPECT_TRUE(r.err.empty());
    }
}

}  // namespace
}  // namespace vexo
