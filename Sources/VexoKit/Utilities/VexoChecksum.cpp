#include "VexoKit/Utilities/VexoChecksum.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace vexo {

namespace {

// Reads are done through a buffer of at most this size, whatever chunk the caller asks for:
// the digest is the same, and a huge chunk size does not turn into a huge allocation.
constexpr std::size_t kMaxBuffer = std::size_t{4} << 20;

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file, int error) {
    throw std::filesystem::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

class FileDescriptor {
public:
    explicit FileDescriptor(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throwFileError("cannot open file", file, errno);
    }
    ~FileDescriptor() { ::close(fd_); }  // a close failure is of no interest to a reader
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new()) {
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 is not available");
    }
    void update(const void* data, std::size_t size) {
        if (size > 0 && EVP_DigestUpdate(ctx_.get(), data, size) != 1) throw std::runtime_error("SHA-256 failed");
    }
    std::string hexDigest() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length) != 1) throw std::runtime_error("SHA-256 failed");
        static constexpr char hex[] = "0123456789abcdef";
        std::string out;
        out.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            out.push_back(hex[digest[i] >> 4]);
            out.push_back(hex[digest[i] & 0xF]);
        }
        return out;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx_;
};

/// One read (or pread at `offset` when it is not negative) that retries on EINTR.
ssize_t readSome(int fd, unsigned char* buffer, std::size_t size, off_t offset) {
    for (;;) {
        const ssize_t n = offset < 0 ? ::read(fd, buffer, size) : ::pread(fd, buffer, size, offset);
        if (n >= 0 || errno != EINTR) return n;
    }
}

/// Feeds up to `limit` bytes starting at `offset` into the digest; stops early at the end.
void feedRange(Sha256& sha, int fd, const std::filesystem::path& file, off_t offset, std::size_t limit,
               std::vector<unsigned char>& buffer) {
    std::size_t left = limit;
    while (left > 0) {
        const ssize_t n = readSome(fd, buffer.data(), std::min(left, buffer.size()), offset);
        if (n < 0) throwFileError("cannot read file", file, errno);
        if (n == 0) return;
        sha.update(buffer.data(), static_cast<std::size_t>(n));
        left -= static_cast<std::size_t>(n);
        offset += n;
    }
}

}  // namespace

std::string VexoChecksum::sha256(const std::filesystem::path& file, std::size_t chunkSize) {
    if (chunkSize == 0) throw std::invalid_argument("chunk size must be positive");
    FileDescriptor fd(file);
    Sha256 sha;
    std::vector<unsigned char> buffer(std::min(chunkSize, kMaxBuffer));
    for (;;) {
        const ssize_t n = readSome(fd.get(), buffer.data(), buffer.size(), -1);
        if (n < 0) throwFileError("cannot read file", file, errno);
        if (n == 0) break;
        sha.update(buffer.data(), static_cast<std::size_t>(n));
    }
    return sha.hexDigest();
}

std::string VexoChecksum::partialFingerprint(const std::filesystem::path& file, std::size_t sampleBytes) {
    if (sampleBytes == 0) throw std::invalid_argument("sample size must be positive");
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) throwFileError("cannot read file attributes", file, errno);
    const std::int64_t size = info.st_size;
    FileDescriptor fd(file);

    Sha256 sha;
    std::array<unsigned char, 8> sizeBytes{};
    const auto usize = static_cast<std::uint64_t>(size);
    for (std::size_t i = 0; i < sizeBytes.size(); ++i) sizeBytes[i] = static_cast<unsigned char>(usize >> (8 * i));
    sha.update(sizeBytes.data(), sizeBytes.size());

    std::vector<unsigned char> buffer(std::min(sampleBytes, kMaxBuffer));
    feedRange(sha, fd.get(), file, 0, sampleBytes, buffer);
    const bool hasTail = sampleBytes < static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0));
    if (hasTail)
        feedRange(sha, fd.get(), file, static_cast<off_t>(size - static_cast<std::int64_t>(sampleBytes)), sampleBytes,
                  buffer);
    return sha.hexDigest();
}

}  // namespace vexo
