#pragma once

namespace vexo {

/// The application: one Studio window scene with the command menu, its delegate and the one view
/// model the delegate makes. A second start hands its reopen request to the running instance and
/// ends with 0; SIGINT and SIGTERM run the quit sequence and end the program with 0; closing the
/// last window never quits.
struct VexoKesraApp {
    /// The program's entry: returns the exit status.
    static int run(int argc, char** argv);
};

}  // namespace vexo
