#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

/// The command-line tool's entry: reads the arguments and hands over to an output mode.
class VexoKesraCLIMain {
public:
    VexoKesraCLIMain() = delete;

    static constexpr std::string_view versionLine = "vexokesra-cli 1.2.0 (Morvane Suite)";

    /// The 21-line usage text, without a final line feed.
    static const std::string& usageText();

    /// Runs the tool on the arguments (without the program path), writing to `out` and `err`.
    /// Returns the process exit status.
    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace vexo
