#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// Text that came from outside the program: names the system reports (processes, volumes,
/// network interfaces, sensors, displays, peripherals, applications, sleep blockers) and the
/// host's own texts. One rule makes such text safe both for a label and for a terminal.
struct ForeignText {
    /// `text` as it may be shown: ill-formed UTF-8 is replaced by U+FFFD, every control
    /// character (C0, DEL, C1) and every other character that ends a line (U+2028 LINE
    /// SEPARATOR, U+2029 PARAGRAPH SEPARATOR) becomes U+FFFD, and the bidirectional controls
    /// (the embeddings, overrides and isolates U+202A...U+202E and U+2066...U+2069, and the marks
    /// U+200E, U+200F and U+061C) are removed. So a name can neither reorder the text it stands
    /// in, nor break a line, nor hand a terminal an escape sequence of its own.
    static std::string printable(std::string_view text);
};

}  // namespace vexo
