// vexokesra-lan-server --port N [--interval S]
//
// Samples this machine with the real engine (latency probe off) every S seconds (default 1) and
// serves it on port N with the LAN telemetry server until SIGTERM or SIGINT. Built with the tests
// for the browser and Prometheus checks; not installed. Run it only inside a private network
// namespace, like every test.

#include <signal.h>

#include <cmath>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace {

int usage() {
    std::cerr << "usage: vexokesra-lan-server --port N [--interval S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<double> port;
    double interval = 1.0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::optional<double> value = vexo::CLocaleFormat::parseDouble(argv[++i]);
        if (arg == "--port") {
            port = value;
        } else if (arg == "--interval" && value && *value >= 0.05 && *value <= 3600) {
            interval = *value;
        } else {
            return usage();
        }
    }
    if (!port || !(*port >= 1 && *port <= 65535) || std::floor(*port) != *port) return usage();

    // SIGTERM and SIGINT are taken synchronously, as the wake-up of the sampling wait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

    const vexo::MachineFacilities machine = vexo::LinuxMachine::facilities();
    const vexo::HardwareProfile profile = vexo::HardwareProfileReader::read(*machine.machineFacts);
    const vexo::SystemKesraEngine::Clock clock = vexo::SystemKesraEngine::Clock::system();
    vexo::SystemKesraEngine engine(profile, vexo::SystemReaders::make(machine, profile, clock), clock);
    vexo::SystemKesraEngine::SampleOptions options = vexo::VexoKesraCLIMain::sampleOptions(false);
    options.includeLatencyAndVPN = false;
    options.pingEnabled = false;

    vexo::LANTelemetryServer server;
    try {
        server.start(static_cast<std::uint16_t>(*port));
    } catch (const std::exception& error) {
        std::cerr << "vexokesra-lan-server: " << error.what() << "\n";
        return 1;
    }

    const auto seconds = static_cast<time_t>(interval);
    const timespec wait{seconds, static_cast<long>((interval - static_cast<double>(seconds)) * 1e9)};
    for (;;) {
        const vexo::SystemKesraSnapshot snapshot = engine.sample(options, vexo::TemperatureUnit::celsius);
        server.update(profile, snapshot, vexo::TemperatureUnit::celsius, std::nullopt);
        if (sigtimedwait(&stopSignals, nullptr, &wait) >= 0) break;
    }
    server.stop();
    return 0;
}
