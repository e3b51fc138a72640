#include "VexoKit/Cloud/VexoLoopbackHTTP.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

// Caps the bytes read from one connection and also sizes the stack chunk, so no recv() can
// overfill it.
constexpr std::size_t requestLimit = 8192;

VexoCreditsError failed(std::string_view en, std::string_view tr, VexoLanguage language) {
    return VexoCreditsError::signInFailed(vexoText(en, tr, language));
}

// Every error page here is a 400 "Bad Request"; only the title, the message and the accent differ.
std::string badRequest(std::string_view title, std::string_view message, std::string_view accent) {
    return VexoLoopbackHTTP::page(400, "Bad Request", title, message, accent);
}

// Returns the value of one hex digit in either case, or -1 for any other character, which
// percentDecoded() treats as a broken escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Percent-decoding of one query component ("+" stays "+"); none for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // A '%' needs two more characters after it. For "ab%4" (size 4) the '%' sits at i=2, and
        // i+2=4 reaches the size, so the escape is rejected.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // For example, "%41" gives 4*16+1 = 65, which is "A". Escapes may produce any byte, so
        // "%2F" becomes "/" in the path.
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits just used; the loop's ++i then moves past the last one.
        i += 2;
    }
    return out;
}

struct CallbackRequest {
    std::string path;
    std::map<std::string, std::string> parameters;
};

/// The target as the path and query of "http://127.0.0.1" + target; none when that is no URL.
std::optional<CallbackRequest> parseTarget(std::string_view target) {
    // Only targets that start with "/" are accepted, so absolute URLs and "*" give none.
    if (target.empty() || target.front() != '/') return std::nullopt;
    const auto fragment = target.find('#');
    // The fragment is cut off before the character check, so nothing after '#' is ever examined.
    if (fragment != std::string_view::npos) target = target.substr(0, fragment);
    // The check rejects control bytes, space, non-ASCII bytes and the listed punctuation in the
    // raw text, so a literal '{' fails while "%7B" passes and decodes to '{'.
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return std::nullopt;
    }
    CallbackRequest request;
    const auto question = target.find('?');
    // With no '?', substr(0, npos) takes the whole target as the path.
    const auto rawPath = target.substr(0, question);
    auto path = percentDecoded(rawPath);
    if (!path) return std::nullopt;
    request.path = *path;
    if (question == std::string_view::npos) return request;
    std::string_view query = target.substr(question + 1);
    // Splits the query on '&'. Items without '=' are skipped, not rejected, for example the empty
    // item in "a=1&&b=2" or a bare "flag".
    for (;;) {
        const auto amp = query.find('&');
        const auto item = query.substr(0, amp);
        if (const auto equals = item.find('='); equals != std::string_view::npos) {
            auto name = percentDecoded(item.substr(0, equals));
            auto value = percentDecoded(item.substr(equals + 1));
            if (!name || !value) return std::nullopt;
            request.parameters[*name] = *value;  // a later item of the same name wins
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return request;
}

// A parameter present with an empty value gives an empty string, not none.
std::optional<std::string> parameter(const CallbackRequest& request, const char* name) {
    const auto it = request.parameters.find(name);
    if (it == request.parameters.end()) return std::nullopt;
    return it->second;
}

// With no answer, the browser only sees the connection drop.
void closeConnection(int fd, std::string_view answer = {}) {
    if (!answer.empty()) VexoLoopbackHTTP::writeRawResponse(fd, answer);
    ::close(fd);
}

}  // namespace

VexoLoopbackHTTP::Listener VexoLoopbackHTTP::bindEphemeralLoopback() {
    const auto language = VexoLanguage::current();
    // SOCK_CLOEXEC keeps the listening socket out of any child process started later.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw failed("Could not open local loopback socket.", "Yerel bağlantı soketi açılamadı.", language);
    const int yes = 1;
    (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0 after value-initialization, so bind() takes a free port the system assigns.
    // The loopback address means only this machine can connect.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw failed("Could not bind loopback callback port.", "Yerel geri çağrı portu bağlanamadı.", language);
    }
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        throw failed("Could not listen on loopback callback port.", "Yerel geri çağrı portu dinlenemedi.", language);
    }
    socklen_t length = sizeof address;
    // getsockname() reports the port bind() chose; a port still 0 counts as failure, and the
    // socket is closed first.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_port == 0) {
        ::close(fd);
        throw failed("Could not determine assigned loopback port.", "Atanan yerel port okunamadı.", language);
    }
    // The port is converted back to host byte order.
    return {fd, ntohs(address.sin_port)};
}

std::optional<std::string> VexoLoopbackHTTP::readRequestTarget(int fd) {
    std::string buffer;
    char chunk[requestLimit];
    while (buffer.size() < requestLimit) {
        // Each recv() asks only for what still fits under the limit, so the buffer never grows
        // past requestLimit bytes.
        const ssize_t n = ::recv(fd, chunk, requestLimit - buffer.size(), 0);
        // A close, an error or the five-second receive timeout set by the loop ends reading with
        // whatever has arrived.
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
        // Reading stops only when the data is valid UTF-8 and holds a CRLF. A multi-byte character
        // split across two reads therefore keeps the loop reading.
        if (UTF8::isValid(buffer) && buffer.find("\r\n") != std::string::npos) break;
    }
    // The whole buffer, not just the request line, must be valid UTF-8.
    if (!UTF8::isValid(buffer)) return std::nullopt;
    // Without a CRLF, find() returns npos, so the whole buffer counts as the line.
    const std::string_view line = std::string_view(buffer).substr(0, buffer.find("\r\n"));
    std::size_t index = 0;
    std::size_t position = 0;
    // Splits on runs of spaces and returns the second token; "GET /cb?code=x HTTP/1.1" gives
    // "/cb?code=x". A line with fewer than two tokens gives none.
    while (position < line.size()) {
        const auto start = line.find_first_not_of(' ', position);
        if (start == std::string_view::npos) break;
        const auto end = line.find(' ', start);
        const auto token = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (++index == 2) return std::string(token);
        if (end == std::string_view::npos) break;
        position = end;
    }
    return std::nullopt;
}

void VexoLoopbackHTTP::writeRawResponse(int fd, std::string_view text) {
    while (!text.empty()) {
        // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. send() may write only part of the
        // text, so the loop continues with the rest.
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // Any other error, or zero bytes sent, gives up silently; the caller closes the connection
        // either way.
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Escapes &, <, > and the double quote; every other character, the single quote included, is
// copied unchanged.
std::string VexoLoopbackHTTP::escapeHTML(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string VexoLoopbackHTTP::page(int status, std::string_view reason, std::string_view title,
                                   std::string_view message, std::string_view accent) {
    // The title and message are escaped because the message can come from the request's error
    // parameters. The accent goes unescaped into a style attribute, and every caller here passes a
    // fixed color literal.
    const std::string t = escapeHTML(title);
    const std::string m = escapeHTML(message);
    const std::string body =
        "<!doctype html>\n"
        "<html lang=\"en\">\n"
        "<head><meta charset=\"utf-8\"><title>" +
        t +
        "</title></head>\n"
        "<body style=\"font-family:-apple-system,BlinkMacSystemFont,system-ui,sans-serif;background:#0d0e1a;"
        "color:#f8fafc;padding:48px;text-align:center;line-height:1.5\">\n"
        "<div style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;background:rgba(255,255,255,0.06);"
        "border:1px solid rgba(255,255,255,0.14)\">\n"
        "<h2 style=\"color:" +
        std::string(accent) + ";margin:0 0 12px 0\">" + t +
        "</h2>\n"
        "<p style=\"color:rgba(255,255,255,0.78);margin:0\">" +
        m +
        "</p>\n"
        "</div>\n"
        "</body>\n"
        "</html>";
    // Content-Length counts the body's UTF-8 bytes. "Connection: close" matches each connection
    // being closed right after its answer.
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

VexoLoopbackHTTP::Outcome VexoLoopbackHTTP::blockingAcceptLoop(int listenFD, const std::string& expectedState,
                                                               double timeoutSeconds,
                                                               const VexoLoopbackCancelSignal& cancelSignal) {
    using Clock = std::chrono::steady_clock;
    // NaN and anything below one second become one second, so 0.2 gives 1.0 and 30 stays 30.
    const double limit = std::isnan(timeoutSeconds) ? 1.0 : std::max(timeoutSeconds, 1.0);
    // The limit is capped at 1e9 seconds before conversion, so an infinite or huge timeout cannot
    // overflow the clock's duration.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(limit, 1e9)));
    const auto language = VexoLanguage::current();
    const auto cancelled = [] { return VexoCreditsError::of(VexoCreditsError::Kind::signInCancelled); };
    // An earlier cancel returns at once, before anything is accepted.
    if (cancelSignal.isCancelled()) return cancelled();

    for (;;) {
        const double remaining = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (remaining <= 0) return VexoCreditsError::of(VexoCreditsError::Kind::signInTimedOut);
        // With no pipe, readFD() is -1, so only the listening socket is polled and cancel is
        // noticed through the flag after each wake.
        pollfd entries[2] = {{listenFD, POLLIN, 0}, {cancelSignal.readFD(), POLLIN, 0}};
        const nfds_t count = entries[1].fd >= 0 ? 2 : 1;
        const double milliseconds = remaining * 1000;
        // Each poll waits between 100 ms and 60 s. With 2.5 s left it waits 2500 ms; with 0.03 s
        // left it waits 100 ms, so the deadline can be passed by up to about 100 ms. Longer waits
        // are split across loop rounds.
        const int wait = milliseconds < 100 ? 100 : static_cast<int>(std::min(milliseconds, 60000.0));
        const int ready = ::poll(entries, count, wait);
        // EINTR only starts the next round; any other poll error ends the sign-in with the errno
        // in an English-only message.
        if (ready < 0 && errno != EINTR)
            return VexoCreditsError::signInFailed("Loopback poll error (" + std::to_string(errno) + ").");
        if (ready >= 0) {
            if (cancelSignal.isCancelled()) return cancelled();
            // Readable data, an error or a hang-up on the pipe all count as cancel.
            if (count == 2 && (entries[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0) return cancelled();
            if (ready > 0 && (entries[0].revents & POLLIN) != 0) {
                // Any local process may connect; only the state check below ties a request to this
                // sign-in.
                const int client = ::accept4(listenFD, nullptr, nullptr, SOCK_CLOEXEC);
                // EINTR, EAGAIN and EWOULDBLOCK mean no connection this time, so the loop goes
                // round again.
                if (client < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                    return VexoCreditsError::signInFailed("Loopback accept error (" + std::to_string(errno) + ").");
                if (client >= 0) {
                    // Five-second send and receive timeouts stop one silent client from holding
                    // the loop for longer than that.
                    const timeval fiveSeconds{5, 0};
                    (void)::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &fiveSeconds, sizeof fiveSeconds);
                    (void)::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &fiveSeconds, sizeof fiveSeconds);
                    const auto target = readRequestTarget(client);
                    const auto request = target ? parseTarget(*target) : std::nullopt;
                    // With no target (nothing arrived, invalid UTF-8, or fewer than two tokens),
                    // the connection is closed without an answer.
                    if (!target) {
                        closeConnection(client);
                    } else if (!request) {
                        closeConnection(client,
                                        badRequest(vexoText("Invalid request", "Geçersiz istek", language),
                                                   vexoText("You can close this tab and try again.",
                                                            "Bu sekmeyi kapatıp yeniden deneyebilirsiniz.", language),
                                                   "#ff647c"));
                    } else if (request->path == "/favicon.ico" || request->path == "/robots.txt") {
                        // Requests a browser makes by itself get the no-content answer and leave
                        // the sign-in waiting.
                        closeConnection(client, noContentResponse);
                    } else {
                        // A missing state or code becomes an empty string; whitespace and newlines
                        // around the value are trimmed before comparing.
                        const std::string state(
                            UnicodeText::trimWhitespaceAndNewlines(parameter(*request, "state").value_or("")));
                        const std::string code(
                            UnicodeText::trimWhitespaceAndNewlines(parameter(*request, "code").value_or("")));
                        const auto error = parameter(*request, "error");
                        if (state != expectedState) {
                            // Only the page this sign-in opened knows the state: anything else
                            // may neither hand in a code nor end the sign-in.
                            closeConnection(
                                client,
                                badRequest(
                                    vexoText("Connection verification failed", "Bağlantı doğrulanamadı", language),
                                    vexoText("Security state mismatch. Please close this tab and try again.",
                                             "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden "
                                             "deneyebilirsiniz.",
                                             language),
                                    "#ff647c"));
                        } else if (error && !error->empty()) {
                            // error_description, when present, takes the place of error both in
                            // the page and in the returned failure. The browser is answered before
                            // the loop returns.
                            const std::string description = parameter(*request, "error_description").value_or(*error);
                            closeConnection(client,
                                            badRequest(vexoText("Connection declined", "Bağlantı reddedildi", language),
                                                       description, "#ff647c"));
                            // Only a declined request with the right state ends the loop; the
                            // other bad requests leave it waiting for another try.
                            return VexoCreditsError::signInFailed(description);
                        } else if (code.empty()) {
                            closeConnection(
                                client,
                                badRequest(
                                    vexoText("Missing authorization code", "Yetkilendirme kodu eksik", language),
                                    vexoText("You can close this tab and try connecting again.",
                                             "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz.", language),
                                    "#ffb84d"));
                        } else {
                            // The connection is returned open and unanswered; from here the caller
                            // must answer it and close it.
                            return VexoLoopbackCallbackHit{code, client};
                        }
                    }
                }
            }
        }
        // Checked again after each round, so a cancel that arrives while a connection is being
        // handled ends the loop before the next poll.
        if (cancelSignal.isCancelled()) return cancelled();
    }
}

}  // namespace vexo
