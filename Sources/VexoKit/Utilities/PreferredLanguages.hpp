#pragma once

#include <string>
#include <vector>

namespace vexo {

/// The user's preferred interface languages as the environment states them, most preferred
/// first: the entries of LANGUAGE (a colon-separated list), then LC_ALL, LC_MESSAGES and LANG.
/// Each entry loses its codeset and modifier ("de_DE.UTF-8@euro" gives "de_DE"); empty entries
/// and the "C" and "POSIX" locales are left out. Read afresh on every call.
struct PreferredLanguages {
    static std::vector<std::string> system();
};

}  // namespace vexo
