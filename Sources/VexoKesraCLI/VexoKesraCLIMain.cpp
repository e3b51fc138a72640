#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

#include <algorithm>
#include <ostream>

namespace vexo {

namespace {

bool contains(const std::vector<std::string>& args, std::string_view option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

}  // namespace

const std::string& VexoKesraCLIMain::usageText() {
    static const std::string text =
        "vexokesra-cli — Morvane macOS Hardware Telemetry CLI & TUI (Zero-Root)\n"
        "\n"
        "USAGE:\n"
        "  vexokesra-cli [OPTIONS]\n"
        "\n"
        "OPTIONS:\n"
        "  --summary                      Print formatted hardware summary (default)\n"
        "  --tui                          Launch full-screen interactive ANSI TUI dashboard\n"
        "  --json                         Emit full structured JSON snapshot\n"
        "  --prometheus                   Emit Prometheus / OpenMetrics 0.0.4 text format\n"
        "  --health                       Print System Health Score & bottleneck advisor\n"
        "  --watch [seconds]              Stream live telemetry every N seconds (default 1s)\n"
        "  --fahrenheit                   Display temperatures in °F\n"
        "  --set-fan auto                 Restore macOS automatic fan control (requires sudo)\n"
        "  --set-fan percent <0-100>      Set target fan speed percentage (requires sudo)\n"
        "  --set-fan rpm <value>          Set target fan RPM (requires sudo)\n"
        "  --set-charge allow             Resume normal battery charging via SMC (requires sudo)\n"
        "  --set-charge pause             Pause battery charging via SMC (requires sudo)\n"
        "  --set-charge limit <50-95>     Apply SMC battery charge limit (requires sudo)\n"
        "  --version, -v                  Show CLI version\n"
        "  --help, -h                     Show this help message";
    return text;
}

int VexoKesraCLIMain::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
    if (contains(args, "--help") || contains(args, "-h")) {
        out << usageText() << '\n';
        out.flush();
        return 0;
    }
    if (contains(args, "--version") || contains(args, "-v")) {
        out << versionLine << '\n';
        out.flush();
        return 0;
    }
    return 0;
}

}  // namespace vexo
