/*
 * Holds one file's mark and its reason, and on request moves the marked file aside through
 * AtomicFileWriter. It logs a move that succeeds and turns a move that fails into the message a
 * store reports. The store marks the file at load, using readFailure's text after a failed read,
 * and calls setAsideIfMarked before each write or removal. Only a successful move or a file that
 * has gone clears the mark, so a failed move is tried again on the next call. setAside and
 * setAsideFailure are static, so they also work without a keeper.
 */
#include "VexoKesraCore/Services/UnreadableFileKeeper.hpp"

#include <utility>

#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"

namespace vexo {

UnreadableFileKeeper::UnreadableFileKeeper(std::filesystem::path file, std::shared_ptr<VexoAppLogger> logger,
                                           std::string category)
    : file_(std::move(file)), logger_(std::move(logger)), category_(std::move(category)) {}

// Marking again replaces the reason; the mark stays until setAsideIfMarked finds the file moved
// aside or gone.
void UnreadableFileKeeper::mark(std::string reason) {
    marked_ = true;
    reason_ = std::move(reason);
}

std::string UnreadableFileKeeper::readFailure(const std::error_code& error) {
    return "cannot be read (" + error.message() + ")";
}

UnreadableFileKeeper::SetAsideFailure UnreadableFileKeeper::setAsideFailure(const std::filesystem::path& file,
                                                                            const std::error_code& error) {
    // Only EEXIST gets the long text; any other error is passed on with its system message, in
    // both languages.
    if (error != std::errc::file_exists) {
        return {"could not be moved aside (" + error.message() + ")", "kenara alınamadı (" + error.message() + ")"};
    }
    // A bare file name has no parent path, so the current folder "." is named instead.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    // The copies numbered 1 and setAsideCopies mark the ends of the range of names, all of which
    // are taken.
    const std::string first = AtomicFileWriter::setAsideCopy(file, 1).filename().string();
    const std::string last = AtomicFileWriter::setAsideCopy(file, AtomicFileWriter::setAsideCopies).filename().string();
    return {"could not be moved aside: every name for a copy (" + first + " to " + last + ") is taken in " + folder +
                "; old copies there can be removed",
            "kenara alınamadı: " + folder + " klasöründe kopyalara ayrılan adların hepsi dolu (" + first + " ile " +
                last + " arası); oradaki eski kopyalar silinebilir"};
}

std::error_code UnreadableFileKeeper::setAside(const std::filesystem::path& file, const std::string& reason,
                                               VexoAppLogger* logger, const std::string& category) {
    std::filesystem::path copy;
    const std::error_code error = AtomicFileWriter::setAside(file, copy);
    // A failed move logs nothing here; telling about it is left to the caller.
    if (!error && logger) {
        logger->warn(file.filename().string() + " " + reason + "; it was moved aside to " + copy.filename().string(),
                     category);
    }
    return error;
}

std::optional<std::string> UnreadableFileKeeper::setAsideIfMarked() {
    if (!marked_) return std::nullopt;
    const std::error_code error = setAside(file_, reason_, logger_.get(), category_);
    // ENOENT counts as done: with no file in place there is nothing to lose, so the mark is
    // cleared just as after a move.
    if (error && error != std::errc::no_such_file_or_directory) {
        return file_.string() + ": " + reason_ + "; it is left as it is and not replaced, since it " +
               setAsideFailure(file_, error).en;
    }
    marked_ = false;
    return std::nullopt;
}

}  // namespace vexo
