/*
 * Turns captured output bytes into text: bytes that are already valid UTF-8 come back unchanged,
 * and any others go through a decoder that replaces ill-formed sequences with U+FFFD.
 */
#include "VexoKit/System/VexoProcessResult.hpp"

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {
namespace {

std::string decoded(const std::string& bytes) {
    if (UTF8::isValid(bytes)) return bytes;
    return UTF8Decoder::decodeReplacing(bytes);
}

}  // namespace

std::string VexoProcessResult::stdoutString() const {
    return decoded(stdout);
}

std::string VexoProcessResult::stderrString() const {
    return decoded(stderr);
}

}  // namespace vexo
