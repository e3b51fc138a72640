/*
 * Builds line-by-line streaming on any subclass's stream(): an HTTPLineSplitter turns body chunks
 * into lines, and a false from either handler marks the exchange stopped.
 */
#include "VexoKit/Cloud/HTTPSession.hpp"

#include "VexoKit/Cloud/HTTPLineSplitter.hpp"

namespace vexo {

HTTPSession::~HTTPSession() = default;

HTTPResponse HTTPSession::streamLines(const HTTPRequest& request,
                                      const std::function<bool(const HTTPResponse&)>& onHead,
                                      const std::function<bool(std::string_view line)>& onLine,
                                      const HTTPCancellation* cancellation) {
    HTTPLineSplitter splitter;
    bool stopped = false;
    StreamHandler handler;
    handler.onHead = [&](const HTTPResponse& head) {
        stopped = onHead && !onHead(head);
        return !stopped;
    };
    handler.onData = [&](std::string_view bytes) {
        stopped = !splitter.feed(bytes, onLine);
        return !stopped;
    };
    auto head = stream(request, handler, cancellation);
    // stream() returns normally when onData returns false, so an over-long line is told apart here
    // and turned into an error.
    if (splitter.overflowed()) throw lineTooLong();
    // A last line without a line feed is handed over only when nothing stopped the reading.
    if (!stopped) splitter.finish(onLine);
    return head;
}

HTTPError HTTPSession::lineTooLong() {
    return HTTPError(HTTPError::Kind::transport, "A line of the reply is longer than 4 MiB.");
}

}  // namespace vexo
