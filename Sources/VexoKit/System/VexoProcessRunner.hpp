#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/System/VexoProcessCancellation.hpp"
#include "VexoKit/System/VexoProcessResult.hpp"

namespace vexo {

/// Runs another program to completion: no shell, standard input from /dev/null, standard output
/// and error collected through pipes while it runs. The child inherits no descriptor beyond its
/// three standard streams and is always reaped.
struct VexoProcessRunner {
    /// How many bytes of standard error (and, unless full capture is asked, of standard output)
    /// are kept: the last ones.
    static constexpr std::size_t tailLimit = 32768;

    using Environment = std::map<std::string, std::string>;
    /// Receives each piece of output that is valid UTF-8 on its own, from either stream, in
    /// arrival order; a piece that is not (one that ends inside a character) is kept in the
    /// result but not reported.
    using OutputHandler = std::function<void(const std::string&)>;

    /// Starts `executable` (not searched for) with `arguments` after the program name, in
    /// `workingDirectory` when given, with `environment` laid over this process's environment
    /// when given (given keys replace inherited ones; the others stay). Blocks until the child
    /// has exited and its output is read.
    ///
    /// A non-zero exit status is returned, not thrown. Throws VexoProcessError::cancelled() when
    /// `cancellation` was cancelled before the start, or while the child ran (the child gets
    /// SIGTERM and is waited for); a child that had already exited when the cancellation came
    /// returns its real result. Throws std::system_error with the system's error when the program
    /// can't be started (missing, not executable, bad working directory).
    static VexoProcessResult run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                 const std::optional<std::filesystem::path>& workingDirectory,
                                 const std::optional<Environment>& environment, bool captureFullStdout,
                                 const std::shared_ptr<VexoProcessCancellation>& cancellation,
                                 const OutputHandler& onOutput);
};

}  // namespace vexo
