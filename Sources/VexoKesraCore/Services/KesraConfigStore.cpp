#include "VexoKesraCore/Services/KesraConfigStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"

namespace vexo {

namespace {

struct FileContents {
    std::error_code error;  ///< empty when the file was read
    std::string bytes;
    mode_t mode = 0644;
};

FileContents readWholeFile(const std::filesystem::path& path) {
    FileContents out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.error = {errno, std::generic_category()};
        return out;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) out.mode = info.st_mode & 07777;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            out.error = {errno, std::generic_category()};
            break;
        }
    }
    ::close(fd);
    return out;
}

std::optional<KesraAppConfiguration> decodeDocument(const std::string& bytes) {
    try {
        return fromJSON<KesraAppConfiguration>(Json::parse(bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

KesraConfigStore::KesraConfigStore(std::optional<std::filesystem::path> configURL)
    : configURL_(configURL ? std::move(*configURL) : AppDirectories::productDirectory() / "config.json") {}

std::filesystem::path KesraConfigStore::invalidCopyURL() const {
    std::filesystem::path copy = configURL_;
    copy += ".invalid";
    return copy;
}

KesraAppConfiguration KesraConfigStore::load() const {
    const FileContents file = readWholeFile(configURL_);
    if (file.error) return KesraAppConfiguration::makeDefault();
    if (auto document = decodeDocument(file.bytes)) return std::move(*document);
    return KesraAppConfiguration::makeDefault();
}

void KesraConfigStore::save(const KesraAppConfiguration& configuration) const {
    const auto folder = configURL_.has_parent_path() ? configURL_.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder);  // throws filesystem_error

    std::string text;
    try {
        text = toJSON(configuration).dump(2);
    } catch (const nlohmann::json::exception& error) {
        // Text that is not valid UTF-8 cannot be written as JSON.
        throw JSONEncodingError(error.what());
    }

    // The file about to be replaced: keep it when it does not read as a document, so a
    // hand-edited or damaged file is never silently overwritten.
    FileContents previous = readWholeFile(configURL_);
    if (previous.error && previous.error != std::errc::no_such_file_or_directory) {
        throw std::filesystem::filesystem_error("cannot read the settings file before replacing it", configURL_,
                                                previous.error);
    }
    if (!previous.error && !decodeDocument(previous.bytes)) {
        if (auto error = AtomicFileWriter::write(invalidCopyURL(), previous.bytes, previous.mode)) {
            throw std::filesystem::filesystem_error("cannot keep the unreadable settings file", invalidCopyURL(),
                                                    error);
        }
    }

    if (auto error = AtomicFileWriter::write(configURL_, text)) {
        throw std::filesystem::filesystem_error("cannot write the settings file", configURL_, error);
    }
}

}  // namespace vexo
