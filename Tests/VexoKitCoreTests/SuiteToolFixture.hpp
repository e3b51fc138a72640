#pragma once

// A temporary home for the suite's command-line tests: fake sibling tools are small shell
// scripts in `~/.local/bin` (or in a bundle under `~/Applications`), and texts come out in English.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"

namespace vexo::test {

class SuiteToolFixture : public ::testing::Test {
protected:
    /// An executable script at `file` running `body` under /bin/sh.
    static void writeTool(const std::filesystem::path& file, const std::string& body) {
        writeFile(file, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    /// A tool in `~/.local/bin` that records its arguments one a line in `argumentsFile`, then
    /// runs `body`.
    std::filesystem::path installTool(const std::string& name, const std::string& body) const {
        const auto file = home / ".local/bin" / name;
        writeTool(file, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argumentsFile.string() + "'\n" + body);
        return file;
    }

    /// What the last tool run received, one argument an element.
    std::vector<std::string> recordedArguments() const {
        std::vector<std::string> arguments;
        std::ifstream in(argumentsFile);
        for (std::string line; std::getline(in, line);) arguments.push_back(line);
        return arguments;
    }

    TempDir home;
    const std::filesystem::path argumentsFile = home / "arguments.txt";
    ScopedEnv homeVariable{"HOME", home.path().string()};
    ScopedEnv configHome{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv dataHome{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv languages{"LANGUAGE", "en"};
    ScopedEnv locale{"LC_ALL", "C"};
};

}  // namespace vexo::test
