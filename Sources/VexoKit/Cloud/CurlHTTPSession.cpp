/*
 * Performs HTTP exchanges with libcurl, each request on one easy handle driven by a multi handle
 * of its own. The calling thread polls in slices, so it can check cancellation and its own time
 * limits between rounds. libcurl's callbacks fill an Exchange: header lines are gathered until the
 * first body bytes, or the end, hand the final head over. Body bytes either build up to a cap or
 * go to a stream handler that may stop the exchange. perform applies an idle limit, an overall
 * deadline and a low-speed limit, and turns every failure into an HTTPError that names only the
 * host asked.
 */
#include "VexoKit/Cloud/CurlHTTPSession.hpp"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "VexoKit/Cloud/HTTPURL.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

using Clock = std::chrono::steady_clock;

/// Longest wait of one poll round; cancellation also wakes the poll at once.
constexpr std::chrono::milliseconds pollSlice{100};
/// How far apart the low-speed limit's progress readings are at least.
constexpr std::chrono::milliseconds progressSpacing{50};

// call_once makes sessions created at the same time on several threads run the global setup only
// once per process.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Strips spaces, tabs and line ends from both sides; for example " text/html\r\n" gives
// "text/html", and a value that is all blanks gives an empty string.
std::string trimmedHeaderValue(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

/// Loopback addresses never go through a proxy; the user's own exceptions still apply.
std::string noProxyList() {
    // Only the first of no_proxy and NO_PROXY that is set and not empty is appended, the
    // lower-case name first.
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            list += ',';
            list += value;
            break;
        }
    }
    return list;
}

/// The state of one exchange, shared with libcurl's callbacks.
struct Exchange {
    const HTTPSession::StreamHandler* handler = nullptr;  // null: read the whole body
    CURL* easy = nullptr;
    HTTPResponse response;
    std::vector<std::pair<std::string, std::string>> pendingHeaders;
    // Set before onHead runs, so a head the handler refuses is never offered to it again.
    bool headDelivered = false;
    // Set when the handler refuses the head or the data; perform then returns the response instead
    // of throwing for libcurl's write error.
    bool stoppedByCaller = false;
    bool bodyTooLarge = false;
    /// Bytes of heads and body received so far.
    std::uint64_t received = 0;

    /// Hands the final head over once, before the first body bytes or at the end.
    bool deliverHead() {
        if (headDelivered) return true;
        headDelivered = true;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.statusCode = static_cast<int>(status);
        response.headers = std::move(pendingHeaders);
        pendingHeaders.clear();
        // Returning false makes onBodyBytes fail the write, and that aborts the transfer.
        if (handler != nullptr && handler->onHead && !handler->onHead(response)) {
            stoppedByCaller = true;
            return false;
        }
        return true;
    }
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    const size_t length = size * count;
    // Header bytes count as activity too, so a slow trickle of headers keeps the idle limit from
    // firing.
    exchange.received += length;
    const std::string_view line(data, length);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: an interim or redirect reply came before; keep only the last head.
        exchange.pendingHeaders.clear();
        return length;
    }
    const auto colon = line.find(':');
    // Lines with no colon, such as the blank line that ends a head, and lines whose colon comes
    // first are skipped; the name is kept as sent and the value is trimmed.
    if (colon != std::string_view::npos && colon > 0) {
        exchange.pendingHeaders.emplace_back(std::string(line.substr(0, colon)),
                                             trimmedHeaderValue(line.substr(colon + 1)));
    }
    return length;
}

size_t onBodyBytes(char* data, size_t size, size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    const size_t length = size * count;
    exchange.received += length;
    // The first body chunk delivers the head; if the handler refuses it, the transfer ends before
    // any body is stored or streamed.
    if (!exchange.deliverHead()) return CURL_WRITEFUNC_ERROR;
    if (exchange.handler == nullptr) {
        // A whole reply is kept in memory: a peer cannot make it grow without end.
        if (exchange.response.body.size() + length > HTTPSession::maxReplyBodyBytes) {
            exchange.bodyTooLarge = true;
            // The partial body is dropped and its memory freed, since perform throws instead of
            // returning it.
            exchange.response.body.clear();
            exchange.response.body.shrink_to_fit();
            return CURL_WRITEFUNC_ERROR;
        }
        exchange.response.body.append(data, length);
        return length;
    }
    // A handler without onData accepts the body and discards it.
    if (exchange.handler->onData && !exchange.handler->onData(std::string_view(data, length))) {
        exchange.stoppedByCaller = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// Every code not listed, TLS failures included, counts as a transport error.
HTTPError::Kind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HTTPError::Kind::badURL;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HTTPError::Kind::cannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HTTPError::Kind::timedOut;
        default:
            return HTTPError::Kind::transport;
    }
}

/// "host", or "host:port" when the port is not the scheme's own. Never the rest of the URL, which
/// may carry a credential.
std::string hostOf(const std::string& url) {
    const auto parsed = HTTPURL::parse(url);
    if (!parsed) return "an address that is not a URL";
    // A host that holds a colon is an IPv6 literal and gets its brackets back; for example ::1 on
    // port 8080 gives "[::1]:8080".
    const std::string host = parsed->host.find(':') != std::string::npos ? "[" + parsed->host + "]" : parsed->host;
    // Port 0 is taken as no explicit port; for example https on 443 gives just the host.
    const bool defaultPort = parsed->port == 0 || (parsed->scheme == "http" && parsed->port == 80) ||
                             (parsed->scheme == "https" && parsed->port == 443);
    return defaultPort ? host : host + ":" + std::to_string(parsed->port);
}

/// The host the exchange asked last: redirects move it away from the request's own.
std::string hostAsked(CURL* easy, const std::string& requestURL) {
    char* effective = nullptr;
    // When libcurl has no effective URL yet, the request's URL is used.
    if (easy != nullptr && curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr && *effective != '\0') {
        return hostOf(effective);
    }
    return hostOf(requestURL);
}

std::string secondsText(std::chrono::milliseconds duration) {
    // For example, 1500 ms gives "1.5 s", written in the C locale's shortest form.
    return CLocaleFormat::shortest(static_cast<double>(duration.count()) / 1000.0) + " s";
}

HTTPError cancelledError(const std::string& host) {
    return HTTPError(HTTPError::Kind::cancelled, "The request to " + host + " was cancelled.");
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

HTTPResponse perform(const HTTPRequest& request, const HTTPSession::StreamHandler* handler,
                     const HTTPCancellation* cancellation, const CurlHTTPSession::Limits& limits) {
    // A request that is already cancelled fails before any handle is made.
    if (cancellation != nullptr && cancellation->isCancelled()) throw cancelledError(hostOf(request.url));

    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) throw HTTPError(HTTPError::Kind::transport, "Could not create an HTTP connection.");

    Exchange exchange;
    exchange.handler = handler;
    exchange.easy = easy.get();

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // Both the first request and every redirect are limited to http and https, so a Location
    // header cannot lead to another scheme.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
    // Keeps libcurl from using signals for its timeouts, which matters in a process with many
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // An empty string offers every encoding libcurl supports, and the body callbacks see the
    // decoded bytes.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    const std::string noProxy = noProxyList();
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    // The connect timeout is raised to at least 1 ms, so a zero or negative timeout never reaches
    // libcurl.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(request.timeout.count(), 1)));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBodyBytes);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &exchange);

    // Every method other than GET and HEAD sends the body, even an empty one. The size is set
    // before COPYPOSTFIELDS so that libcurl copies exactly body.size() bytes, NULs included.
    if (request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    curl_slist* rawHeaders = nullptr;
    for (const auto& [name, value] : request.headers) {
        // A line break or NUL in a header would start a header (or request) of its own.
        if (name.find_first_of(std::string_view("\r\n\0:", 4)) != std::string::npos ||
            value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            // The list built so far is freed by hand, because headerList does not own it yet.
            curl_slist_free_all(rawHeaders);
            throw HTTPError(HTTPError::Kind::invalidRequest, "A request header holds a line break.");
        }
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        rawHeaders = curl_slist_append(rawHeaders, line.c_str());
    }
    // No "Expect: 100-continue" round trip before a body, and no libcurl default content type.
    rawHeaders = curl_slist_append(rawHeaders, "Expect:");
    // Content-Type is matched by its length and without regard to case, as header names are.
    const bool hasContentType = std::any_of(request.headers.begin(), request.headers.end(), [](const auto& h) {
        return h.first.size() == 12 && ::strncasecmp(h.first.c_str(), "Content-Type", 12) == 0;
    });
    if (!hasContentType && request.method != "GET" && request.method != "HEAD")
        rawHeaders = curl_slist_append(rawHeaders, "Content-Type:");
    // Declared before cleanup, so the list is freed only after the easy handle has left the multi
    // handle.
    const std::unique_ptr<curl_slist, ListDeleter> headerList(rawHeaders);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());

    curl_multi_add_handle(multi.get(), e);
    std::uint64_t waker = 0;
    if (cancellation != nullptr) {
        CURLM* m = multi.get();
        // The waker lets a cancellation end a curl_multi_poll wait at once, instead of at the end
        // of the current slice.
        waker = cancellation->addWaker([m] { curl_multi_wakeup(m); });
    }
    // Runs on every exit, throws included. It removes the waker so a cancellation no longer
    // touches this multi handle, and takes the easy handle out of the multi handle before either
    // is cleaned up.
    struct Cleanup {
        CURLM* multi;
        CURL* easy;
        const HTTPCancellation* cancellation;
        std::uint64_t waker;
        ~Cleanup() {
            if (cancellation != nullptr) cancellation->removeWaker(waker);
            curl_multi_remove_handle(multi, easy);
        }
    } cleanup{multi.get(), e, cancellation, waker};

    const auto host = [&] { return hostAsked(e, request.url); };
    // The request's timeout becomes the idle limit: if no byte moves in either direction for this
    // long, the exchange fails.
    const auto idleLimit = std::max(request.timeout, std::chrono::milliseconds(1));
    const auto started = Clock::now();
    // The whole exchange, with time to send the body at the slowest rate still taken as working.
    auto allowed = idleLimit + limits.transferAllowance;
    if (limits.uploadBytesPerSecond > 0) {
        // For example, a body of 1000000 bytes at 100000 bytes a second adds 10000 ms to the
        // allowance.
        allowed += std::chrono::milliseconds(static_cast<std::int64_t>(
            static_cast<std::uint64_t>(request.body.size()) * 1000 / limits.uploadBytesPerSecond));
    }
    const auto deadline = started + allowed;
    // The window is never shorter than twice the idle limit. For example, an idle limit of 10 s
    // and a lowSpeedTime of 15 s give a 20 s window, and at 100 bytes a second each window must
    // then move 2000 bytes.
    const auto lowSpeedWindow = std::max(limits.lowSpeedTime, 2 * idleLimit);
    const double lowSpeedBytes = static_cast<double>(limits.lowSpeedBytesPerSecond) *
                                 std::chrono::duration<double>(lowSpeedWindow).count();
    // Bytes moved so far, read every `progressSpacing` over the last low-speed window; the first
    // reading is at or before the window's start once a whole window has passed.
    std::deque<std::pair<Clock::time_point, std::uint64_t>> progress{{started, 0}};
    auto lastActivity = started;
    std::uint64_t lastMoved = 0;
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        // A failure of the multi handle itself is a transport error; ordinary transfer failures
        // arrive in the DONE message below.
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            throw HTTPError(HTTPError::Kind::transport, "The HTTP exchange with " + host() + " failed.");
        if (running == 0) {
            int left = 0;
            // Takes the result of the only easy handle; other kinds of message are ignored.
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            }
            break;
        }
        if (cancellation != nullptr && cancellation->isCancelled()) throw cancelledError(host());

        const auto now = Clock::now();
        curl_off_t uploaded = 0;
        curl_easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &uploaded);
        // Progress counts the heads and body received plus the bytes sent, so a long upload with
        // no reply yet still counts as activity.
        const std::uint64_t moved = exchange.received + static_cast<std::uint64_t>(std::max<curl_off_t>(uploaded, 0));
        if (moved != lastMoved) {
            lastMoved = moved;
            lastActivity = now;
        }
        if (now - lastActivity >= idleLimit) {
            throw HTTPError(HTTPError::Kind::timedOut, "The request to " + host() + " timed out: no data for " +
                                                           secondsText(idleLimit) + ".");
        }
        // The wait never runs past the moment the idle limit would be reached.
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(idleLimit - (now - lastActivity));
        // A stream's body is its consumer's to judge: only the idle time-out holds there.
        if (handler == nullptr || !exchange.headDelivered) {
            // Before a stream's head arrives, and throughout a whole-body read, the overall
            // deadline and the low-speed limit apply as well.
            if (now >= deadline) {
                throw HTTPError(HTTPError::Kind::timedOut, "The request to " + host() +
                                                               " timed out: not finished after " +
                                                               secondsText(allowed) + ".");
            }
            if (now - progress.back().first >= progressSpacing) progress.emplace_back(now, moved);
            while (progress.size() > 1 && progress[1].first <= now - lowSpeedWindow) progress.pop_front();
            // Checked only once a whole window has passed since the front reading; for example,
            // with a 20 s window needing 2000 bytes, 1500 bytes moved since that reading fails the
            // exchange.
            if (progress.front().first <= now - lowSpeedWindow &&
                static_cast<double>(moved - progress.front().second) < lowSpeedBytes) {
                throw HTTPError(HTTPError::Kind::timedOut,
                                "The request to " + host() + " timed out: fewer than " +
                                    std::to_string(limits.lowSpeedBytesPerSecond) + " bytes per second for " +
                                    secondsText(lowSpeedWindow) + ".");
            }
            // The wait also ends at the deadline, so the deadline is noticed when it comes and not
            // a whole slice later.
            wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        }
        // The wait is at least 1 ms, so the loop never spins with a zero wait, and at most
        // pollSlice, so cancellation and the limits are checked every slice even without a waker.
        wait = std::clamp(wait, std::chrono::milliseconds(1), pollSlice);
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }

    // A stop by the handler ends the exchange without an error, and the head the handler saw is
    // returned.
    if (exchange.stoppedByCaller) return exchange.response;
    if (exchange.bodyTooLarge)
        throw HTTPError(HTTPError::Kind::transport, "The reply from " + host() + " is larger than 8 MiB.");
    if (result != CURLE_OK) {
        // A failure that comes after a cancellation is reported as a cancellation, not by
        // libcurl's code.
        if (cancellation != nullptr && cancellation->isCancelled()) throw cancelledError(host());
        throw HTTPError(kindOf(result),
                        "The request to " + host() + " failed: " + std::string(curl_easy_strerror(result)) + ".");
    }
    // A reply with no body bytes, such as the reply to a HEAD, gets its head delivered here.
    exchange.deliverHead();
    return exchange.response;
}

}  // namespace

CurlHTTPSession::CurlHTTPSession() : CurlHTTPSession(Limits{}) {}

CurlHTTPSession::CurlHTTPSession(Limits limits) : limits_(limits) {
    // Every session makes sure the global libcurl setup has run before any of its handles is made.
    initialiseCurlOnce();
}

HTTPResponse CurlHTTPSession::send(const HTTPRequest& request, const HTTPCancellation* cancellation) {
    return perform(request, nullptr, cancellation, limits_);
}

HTTPResponse CurlHTTPSession::stream(const HTTPRequest& request, const StreamHandler& handler,
                                     const HTTPCancellation* cancellation) {
    // The body has already gone to the handler, so the response returned holds only the head.
    auto head = perform(request, &handler, cancellation, limits_);
    head.body.clear();
    return head;
}

}  // namespace vexo
