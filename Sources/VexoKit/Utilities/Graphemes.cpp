#include "VexoKit/Utilities/Graphemes.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>

namespace vexo {

namespace {

/// One character break iterator per thread: creating one costs far more than using it.
icu::BreakIterator* characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

/// Calls `visit(offset)` for every boundary after 0, in order, until it returns false.
/// Without ICU (it failed to start) every byte counts as one character.
template <class Visit>
void forEachBoundary(std::string_view text, Visit visit) {
    if (text.empty()) return;
    // ASCII needs no tables: every byte is a character of its own, except that CR LF is one.
    bool ascii = true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (std::size_t i = 1; i <= text.size(); ++i) {
            if (i < text.size() && text[i - 1] == '\r' && text[i] == '\n') continue;
            if (!visit(i)) return;
        }
        return;
    }
    icu::BreakIterator* it = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;  // on the stack: no allocation per call
    if (it != nullptr) utext_openUTF8(&ut, text.data(), static_cast<std::int64_t>(text.size()), &status);
    if (it == nullptr || U_FAILURE(status)) {
        utext_close(&ut);
        for (std::size_t i = 1; i <= text.size(); ++i) {
            if (!visit(i)) return;
        }
        return;
    }
    it->setText(&ut, status);
    if (U_SUCCESS(status)) {
        for (std::int32_t pos = it->next(); pos != icu::BreakIterator::DONE; pos = it->next()) {
            if (!visit(static_cast<std::size_t>(pos))) break;
        }
    }
    // Detach the iterator from the caller's text before that text goes away.
    UErrorCode ignored = U_ZERO_ERROR;
    UText empty = UTEXT_INITIALIZER;
    utext_openUTF8(&empty, "", 0, &ignored);
    it->setText(&empty, ignored);
    utext_close(&empty);
    utext_close(&ut);
}

}  // namespace

void Graphemes::boundaries(std::string_view text, std::vector<std::size_t>& out) {
    out.clear();
    out.push_back(0);
    forEachBoundary(text, [&](std::size_t offset) {
        out.push_back(offset);
        return true;
    });
    if (out.back() != text.size()) out.push_back(text.size());
}

std::size_t Graphemes::count(std::string_view text) {
    std::size_t n = 0;
    forEachBoundary(text, [&](std::size_t) {
        ++n;
        return true;
    });
    return n;
}

std::size_t Graphemes::firstLength(std::string_view text) {
    std::size_t first = 0;
    forEachBoundary(text, [&](std::size_t offset) {
        first = offset;
        return false;
    });
    return first;
}

}  // namespace vexo
