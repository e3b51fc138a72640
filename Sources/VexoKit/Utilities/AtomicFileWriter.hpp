#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace vexo {

/// Replaces a file atomically: a temporary file in the same folder (O_CREAT|O_EXCL|O_NOFOLLOW),
/// write, fsync, rename(2). The temporary file is removed on any failure and the old file
/// is left untouched. Missing parent folders are created with mode 0700.
///
/// The new file keeps the permission bits of the file it replaces, within `mode` when one is
/// given: `mode` is the most the file may allow (0600 for secrets), so a new file gets exactly
/// `mode` and a replaced one never more. Without `mode` a new file gets what the umask leaves
/// of 0666. Whatever the rest, the owner may always read and write what was written, so the
/// program can read its own file back.
/// Temporary files of earlier writes that a crash left behind (this writer's name pattern, owned
/// by this user, older than `staleTemporaryAge`) are removed at the first write into a folder in
/// each run of the program.
struct AtomicFileWriter {
    static constexpr std::chrono::seconds staleTemporaryAge{60};
    /// How many copies `setAside` keeps of one file: "<name>.invalid", then ".invalid.2" up to this.
    static constexpr int setAsideCopies = 10;

    /// Whether the contents reach the disk before they replace the file. `unsynced` is for files
    /// rewritten every few seconds whose readers cope with a missing or older one: the rename
    /// still shows a reader the old or the new file whole, but a power cut may lose the update. An
    /// unsynced file that replaces one is swapped with it, which spares ext4's immediate write-out;
    /// only ever with a file: a folder put in its place meanwhile is put back and the write fails.
    enum class Durability { synced, unsynced };

    /// Returns an empty error code on success.
    static std::error_code write(const std::filesystem::path& path, std::string_view contents,
                                 std::optional<mode_t> mode = std::nullopt,
                                 Durability durability = Durability::synced);

    /// Run with the target between the look at what stands there and the swap of an unsynced
    /// write, where another process may change the path.
    using BeforeSwap = std::function<void(const std::filesystem::path&)>;
    /// `write` with `beforeSwap` run in that window, so a test can change the path there. The
    /// program's writes go through the `write` above, which has no such step and pays nothing for it.
    static std::error_code write(const std::filesystem::path& path, std::string_view contents,
                                 std::optional<mode_t> mode, Durability durability, const BeforeSwap& beforeSwap);

    /// Moves a file (or whatever stands in its place) that its owner could not use out of the
    /// way, unread and unchanged: renamed to the first free name of "<name>.invalid",
    /// "<name>.invalid.2" … "<name>.invalid.10" in the same folder, never over an earlier copy.
    /// On success `copy` is the new name. ENOENT when there is nothing at `file`, EEXIST when
    /// every name is taken (the file stays where it is).
    static std::error_code setAside(const std::filesystem::path& file, std::filesystem::path& copy);
    /// The name of `setAside`'s copy `number` (1 … `setAsideCopies`) of `file`.
    static std::filesystem::path setAsideCopy(const std::filesystem::path& file, int number);

    /// Whether `name` is the name of one of this writer's temporary files.
    static bool isTemporaryName(std::string_view name);
};

}  // namespace vexo
