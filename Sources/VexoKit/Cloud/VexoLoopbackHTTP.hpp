#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "VexoKit/Cloud/VexoCreditsError.hpp"
#include "VexoKit/Cloud/VexoLoopbackCallbackHit.hpp"
#include "VexoKit/Cloud/VexoLoopbackCancelSignal.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The one-request HTTP server on 127.0.0.1 that receives the browser's return from the account
/// portal, and the pages it answers with.
struct VexoLoopbackHTTP {
    struct Listener {
        int fd = -1;
        std::uint16_t port = 0;
    };
    using Outcome = std::variant<VexoLoopbackCallbackHit, VexoCreditsError>;

    /// The answer to "/favicon.ico" and "/robots.txt".
    static constexpr std::string_view noContentResponse = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";

    /// A listening socket on 127.0.0.1 at a port the system picks (backlog 8). Throws
    /// VexoCreditsError::signInFailed with the step's text; no descriptor is left open then.
    static Listener bindEphemeralLoopback();
    /// The second blank-separated token of the first request line (at most 8192 bytes read).
    static std::optional<std::string> readRequestTarget(int fd);
    /// Writes all of `text`, stopping quietly when the peer takes no more.
    static void writeRawResponse(int fd, std::string_view text);

    /// "&", "<", ">" and the double quotation mark as character references.
    static std::string escapeHTML(std::string_view text);
    /// One complete HTML answer: head with the body's UTF-8 length, then the ten-line page.
    static std::string page(int status, std::string_view reason, std::string_view title, std::string_view message,
                            std::string_view accent);

    /// Serves callback requests until one ends the wait: a code with the expected state (the
    /// hit, connection left open), an error callback with the expected state, the deadline
    /// (max(timeout, 1 s)), the cancel signal, or a socket failure. A callback whose state is
    /// missing or differs gets the mismatch page and the wait goes on. Never closes `listenFD`;
    /// closes every connection but the hit's.
    static Outcome blockingAcceptLoop(int listenFD, const std::string& expectedState, double timeoutSeconds,
                                      const VexoLoopbackCancelSignal& cancelSignal);
};

}  // namespace vexo
