/*
 * Checks Base64 against the standard test vectors and a binary string with NUL and high bytes, in
 * both directions. It also checks that decoding rejects non-canonical text: missing or extra
 * padding, nonzero unused bits, data after padding, whitespace, and the URL-safe alphabet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKit/Utilities/Base64.hpp"

namespace vexo {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00/", 4), "//4ALw=="},
    };
    for (const auto& [plain, encoded] : cases) {
        // The explicit size keeps the embedded NUL of the binary case.
        const auto bytes = bytesOf(std::string_view(plain.data(), plain.size()));
        EXPECT_EQ(Base64::encode(bytes), encoded) << encoded;
        EXPECT_EQ(Base64::decode(encoded), bytes) << encoded;
    }
}

TEST(Base64, RejectsTextThatIsNotCanonical) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zh==", "Zm9=", "Zg==Zg==", "Zm 9", "Zm9v\n", "Zm-_", "=Zm9"}) {
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace vexo
