#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// The text of an X11 window property (a window's class or title), decoded as the property's
/// type says (ICCCM, EWMH), so that whatever a client wrote reaches the program as valid UTF-8.
struct X11Text {
    /// The property's type.
    enum class Type {
        /// STRING: ISO 8859-1 by the ICCCM. Toolkits write the locale's bytes under it, which today
        /// are UTF-8, so bytes that are valid UTF-8 are read as UTF-8 and any others as ISO 8859-1.
        /// (ISO 8859-1 text reads as valid UTF-8 only where a letter from Â to ô is followed at once
        /// by C1 controls or signs from U+00A0 to U+00BF, which names don't hold.)
        string,
        /// UTF8_STRING (`_NET_WM_NAME`, `_NET_WM_VISIBLE_NAME`): UTF-8; ill-formed sequences become
        /// U+FFFD.
        utf8String,
        /// COMPOUND_TEXT: ISO 2022 as the X Consortium's Compound Text encoding has it, starting
        /// with ISO 8859-1 in both halves. ISO 8859-1 and UTF-8 segments (ESC % G … ESC % @) are
        /// decoded; each character of any other character set becomes U+FFFD; direction
        /// sequences are dropped.
        compoundText,
        /// Any other type: read as UTF-8, ill-formed sequences becoming U+FFFD.
        other,
    };

    /// `bytes` of a property of `type` as valid UTF-8. `cut`: the property goes on past `bytes`
    /// (a bounded read), so a character left incomplete at the end is dropped, not replaced.
    static std::string decode(std::string_view bytes, Type type, bool cut = false);
};

}  // namespace vexo
