/*
 * Tests two checksum helpers: a streaming SHA-256 of a whole file read in chunks of a given size,
 * and a partial fingerprint that hashes the file size followed by its head and tail. Files are
 * written into a TempDir. The expected fingerprint is built by hashing the same bytes as a file
 * with sha256, so the two helpers are checked against each other. Unreadable paths raise
 * filesystem_error and a zero size raises invalid_argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "KitTestSupport.hpp"
#include "VexoKit/Utilities/VexoChecksum.hpp"

namespace vexo {
namespace {

using test::TempDir;
using test::writeFile;

TEST(VexoChecksum, Sha256MatchesTheStandardVectorsForEveryChunkSize) {
    TempDir dir;
    const struct {
        std::string input;
        const char* digest;
    } vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Each vector is hashed with chunks of 1 and 7 bytes, exactly one 64-byte block, and sizes far
    // above the input, so block boundaries inside a read and across reads must give the same
    // digest.
    for (const auto& v : vectors) {
        const auto file = dir / "input.bin";
        writeFile(file, v.input);
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1} << 20, std::size_t{1} << 30}) {
            if (chunk < 64 && v.input.size() > 100'000) continue;  // a syscall per byte is just slow
            EXPECT_EQ(VexoChecksum::sha256(file, chunk), v.digest) << v.input.size() << " bytes, chunk " << chunk;
        }
    }
}

TEST(VexoChecksum, PartialFingerprintHashesSizeHeadAndTail) {
    TempDir dir;
    const auto file = dir / "ten.bin";
    writeFile(file, "0123456789");
    // The expected digest input, spelled out and hashed as a whole file.
    const auto expected = [&](std::string body) {
        const std::string size("\x0a\0\0\0\0\0\0\0", 8);  // 10 as signed 64-bit little-endian
        writeFile(dir / "expected.bin", size + body);
        return VexoChecksum::sha256(dir / "expected.bin", 4096);
    };
    // With a size of 4 on a 10-byte file, the head is 0123 and the tail is 6789.
    EXPECT_EQ(VexoChecksum::partialFingerprint(file, 4), expected("0123"
                                                                  "6789"));
    // With a size of 6, the head 012345 and the tail 456789 share 45, and both are hashed in full.
    EXPECT_EQ(VexoChecksum::partialFingerprint(file, 6), expected("012345"
                                                                  "456789"));       // overlapping
    // Once the size reaches the file length, the whole file is the head and no tail follows; a
    // size of 16 behaves the same.
    EXPECT_EQ(VexoChecksum::partialFingerprint(file, 10), expected("0123456789"));  // no tail
    EXPECT_EQ(VexoChecksum::partialFingerprint(file, 16), expected("0123456789"));

    // Only size, head and tail count.
    writeFile(dir / "twin.bin", "0123xx6789");
    // twin.bin differs only in bytes 4 and 5, which a 4-byte head and tail never reach.
    EXPECT_EQ(VexoChecksum::partialFingerprint(dir / "twin.bin", 4), VexoChecksum::partialFingerprint(file, 4));
    writeFile(dir / "other.bin", "0123xx678X");
    // Changing the last byte changes the tail and therefore the digest.
    EXPECT_NE(VexoChecksum::partialFingerprint(dir / "other.bin", 4), VexoChecksum::partialFingerprint(file, 4));
    writeFile(dir / "longer.bin", "0123456789 ");
    // longer.bin has the same first ten bytes plus a space, so both the size field and the body
    // differ.
    EXPECT_NE(VexoChecksum::partialFingerprint(dir / "longer.bin", 64), VexoChecksum::partialFingerprint(file, 64));
}

TEST(VexoChecksum, UnreadableFilesThrowTheFileSystemError) {
    TempDir dir;
    EXPECT_THROW(VexoChecksum::sha256(dir / "missing", 4096), std::filesystem::filesystem_error);
    EXPECT_THROW(VexoChecksum::partialFingerprint(dir / "missing", 4096), std::filesystem::filesystem_error);
    // A folder is refused in the same way as a missing file.
    EXPECT_THROW(VexoChecksum::sha256(dir.path(), 4096), std::filesystem::filesystem_error);  // a folder
    EXPECT_THROW(VexoChecksum::partialFingerprint(dir.path(), 4096), std::filesystem::filesystem_error);
    // The error carries the errno code and the path that was asked for.
    try {
        VexoChecksum::sha256(dir / "missing", 4096);
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(e.path1(), dir / "missing");
    }
}

TEST(VexoChecksum, ZeroSizesAreRefusedInsteadOfHashingNothing) {
    TempDir dir;
    writeFile(dir / "data.bin", "data");
    // A zero chunk or head size throws instead of hashing nothing.
    EXPECT_THROW(VexoChecksum::sha256(dir / "data.bin", 0), std::invalid_argument);
    EXPECT_THROW(VexoChecksum::partialFingerprint(dir / "data.bin", 0), std::invalid_argument);
}

}  // namespace
}  // namespace vexo
