/*
 * Splits arriving byte chunks into lines for a handler, keeping only the unfinished tail of a line
 * between calls in pending_. Once a line would pass maxLineBytes, overflowed_ is set for good and
 * the held bytes are freed; from then on feed and finish do nothing and return false. finish hands
 * over the last tail.
 */
#include "VexoKit/Cloud/HTTPLineSplitter.hpp"

namespace vexo {

namespace {

std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool HTTPLineSplitter::feed(std::string_view bytes, const LineHandler& onLine) {
    if (overflowed_) return false;
    for (;;) {
        const auto end = bytes.find('\n');
        // The held tail counts toward the limit, so a line split over many chunks is measured
        // whole: 3 MiB held plus 2 MiB new before the next line feed fails.
        const std::size_t lineBytes = pending_.size() + (end == std::string_view::npos ? bytes.size() : end);
        if (lineBytes > maxLineBytes) {
            overflowed_ = true;
            pending_.clear();
            pending_.shrink_to_fit();
            return false;
        }
        if (end == std::string_view::npos) {
            pending_.append(bytes);
            return true;
        }
        bool more;
        // With no held tail the line is handed out as a view into the caller's bytes, without a
        // copy.
        if (pending_.empty()) {
            more = onLine(withoutCarriageReturn(bytes.substr(0, end)));
        } else {
            pending_.append(bytes.substr(0, end));
            const std::string line = std::move(pending_);
            // A moved-from string is only in a valid state, so it is cleared before the next line
            // is gathered in it.
            pending_.clear();
            more = onLine(withoutCarriageReturn(line));
        }
        if (!more) return false;
        bytes.remove_prefix(end + 1);
    }
}

bool HTTPLineSplitter::finish(const LineHandler& onLine) {
    if (overflowed_) return false;
    if (pending_.empty()) return true;
    const std::string line = std::move(pending_);
    pending_.clear();
    return onLine(withoutCarriageReturn(line));
}

}  // namespace vexo
