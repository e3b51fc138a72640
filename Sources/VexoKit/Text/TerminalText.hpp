#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// Text written to a terminal.
struct TerminalText {
    /// Text that came from outside (process and sensor names, host, chip and OS texts) made safe
    /// to print: ill-formed UTF-8 is replaced, and every control character (C0, DEL, C1) shows as
    /// "?", so no name can hand the terminal an escape sequence of its own.
    static std::string printable(std::string_view text);
};

}  // namespace vexo
