// Cost of one runtime-log call: redaction, the journal mirror, encoding and the locked append,
// with rotation at the shipped 2 MiB threshold; the median over nine repetitions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "VexoKit/System/VexoAppLogger.hpp"

namespace {

void BM_AppLoggerLog(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "vexo-logger-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The shipped settings and the program's own version provider.
        vexo::VexoAppLogger logger("VexoKesra", folder, 2 * 1024 * 1024, 5, {});
        const std::string message =
            "Fan 0 set to manual at 2400 rpm by the user; Authorization: Bearer abcdef123456, token=abc123";
        for (auto _ : state) logger.info(message, "fan-control");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppLoggerLog)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
