#pragma once

#include <string>

namespace vexo {

/// A callback that carried a code: the trimmed code and the browser's connection, still open and
/// unanswered. Whoever receives it answers and closes `clientFD`.
struct VexoLoopbackCallbackHit {
    std::string code;
    int clientFD = -1;
};

}  // namespace vexo
