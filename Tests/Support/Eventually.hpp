#pragma once

// Waiting for a state in tests: the state is polled until it holds, with a bound far above what
// any machine needs, so that a slow or loaded machine only makes the wait longer.

#include <chrono>
#include <thread>

namespace vexo::test {

/// Polls `done` every `pause` until it holds or `limit` has passed; true when it held.
template <typename Done>
bool eventually(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10),
                std::chrono::milliseconds pause = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace vexo::test
