#include "VexoKesraCore/Services/KesraConfigStore.hpp"

#include <sys/stat.h>

#include <string>
#include <system_error>

#include "VexoKesraCore/Services/UnreadableFileKeeper.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

namespace {

std::optional<KesraAppConfiguration> decodeDocument(const std::string& bytes) {
    try {
        return fromJSON<KesraAppConfiguration>(Json::parse(bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

KesraConfigStore::SaveError failure(const std::filesystem::path& path, std::error_code code) {
    return {path.string() + ": " + code.message(), path, code};
}

}  // namespace

KesraConfigStore::SaveError::SaveError(std::string reason, const std::filesystem::path& path, std::error_code code,
                                       std::optional<std::string> reasonTR)
    : std::filesystem::filesystem_error(reason, path, code),
      reason_(std::move(reason)),
      reasonTR_(std::move(reasonTR)) {}

std::string KesraConfigStore::failureReason(const std::exception& error) {
    if (const auto* saveError = dynamic_cast<const SaveError*>(&error)) return saveError->reason();
    return error.what();
}

std::string KesraConfigStore::failureReasonTR(const std::exception& error) {
    if (const auto* saveError = dynamic_cast<const SaveError*>(&error)) return saveError->reasonTR();
    return error.what();
}

KesraConfigStore::KesraConfigStore(std::optional<std::filesystem::path> configURL,
                                   std::shared_ptr<VexoAppLogger> logger)
    : configURL_(configURL ? std::move(*configURL) : AppDirectories::productDirectory() / "config.json"),
      logger_(std::move(logger)) {}

KesraAppConfiguration KesraConfigStore::load() const {
    return loadChecked().configuration;
}

KesraConfigStore::CheckedLoad KesraConfigStore::loadChecked() const {
    std::string bytes;
    if (auto error = FileContents::read(configURL_, bytes, maxFileBytes)) {
        return {KesraAppConfiguration::makeFreshDocument(), error == std::errc::no_such_file_or_directory,
                error == std::errc::file_too_large};
    }
    if (auto document = decodeDocument(bytes)) return {std::move(*document), true, false};
    // A file that does not read starts over like a first start (the file itself is kept).
    return {KesraAppConfiguration::makeFreshDocument(), false, false};
}

void KesraConfigStore::save(const KesraAppConfiguration& configuration) const {
    const auto folder = configURL_.has_parent_path() ? configURL_.parent_path() : std::filesystem::path(".");
    // Private folders, whatever the umask (another account must not change the settings).
    if (const auto error = AppDirectories::createPrivateDirectories(folder)) throw failure(folder, error);

    // A number that is not finite throws JSONEncodingError; a text from outside that is not
    // valid UTF-8 is written with U+FFFD where it is ill-formed.
    const std::string text = JSONText::dump(toJSON(configuration), 2);
    // A document the next start would not read is not written: the file in place stays.
    if (text.size() > maxFileBytes) {
        const std::string size = std::to_string(text.size());
        throw SaveError(configURL_.string() + ": the settings take " + size +
                            " bytes, more than the 4 MiB a start reads; the file is left as it was",
                        configURL_, std::make_error_code(std::errc::file_too_large),
                        configURL_.string() + ": ayarlar " + size +
                            " bayt tutuyor, bir açılışın okuduğu 4 MiB'tan fazla; dosya olduğu gibi bırakıldı");
    }

    // The file about to be replaced: moved aside when it does not read as a document, so a
    // hand-edited or damaged file is never silently overwritten, nor an earlier copy of one.
    // A file above the cap is no settings document either, and is moved aside unread.
    std::string previous;
    const auto readError = FileContents::read(configURL_, previous, maxFileBytes);
    if (readError && readError != std::errc::file_too_large) {
        if (readError != std::errc::no_such_file_or_directory) {
            struct stat info {};
            if (::stat(configURL_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
                throw SaveError(configURL_.string() + " is not a regular file", configURL_, readError);
            }
            throw failure(configURL_, readError);
        }
    } else if (readError || !decodeDocument(previous)) {
        const std::string reason = "is not a settings document";
        const auto moveError = UnreadableFileKeeper::setAside(configURL_, reason, logger_.get(), "lifecycle");
        if (moveError && moveError != std::errc::no_such_file_or_directory) {
            const auto why = UnreadableFileKeeper::setAsideFailure(configURL_, moveError);
            throw SaveError(configURL_.string() + " " + reason + " and " + why.en, configURL_, moveError,
                            configURL_.string() + " bir ayar belgesi değil ve " + why.tr);
        }
    }

    if (auto error = AtomicFileWriter::write(configURL_, text, 0600)) throw failure(configURL_, error);
}

}  // namespace vexo
