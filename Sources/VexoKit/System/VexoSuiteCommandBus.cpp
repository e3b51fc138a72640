#include "VexoKit/System/VexoSuiteCommandBus.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {

VexoSuiteCommandBus::VexoSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory,
                                         platform::DistributedNotificationCenter& notifications)
    : commandsDirectory_((baseDirectory ? *baseDirectory : AppDirectories::suiteTelemetryDirectory()) / "Commands"),
      notifications_(notifications) {}

VexoSuiteCommandBus& VexoSuiteCommandBus::shared() {
    static VexoSuiteCommandBus bus;
    return bus;
}

std::filesystem::path VexoSuiteCommandBus::pendingFile(VexoSuiteApp app) const {
    return commandsDirectory_ / (lowercasedName(app) + "-cmd.json");
}

std::string VexoSuiteCommandBus::notificationName(VexoSuiteApp app) {
    return "com.morvane.suite.command." + lowercasedName(app);
}

std::string VexoSuiteCommandBus::encode(const VexoSuiteCommandEnvelope& envelope) {
    return toJSON(envelope).dump();
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::decode(std::string_view text) {
    try {
        return fromJSON<VexoSuiteCommandEnvelope>(Json::parse(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool VexoSuiteCommandBus::enqueue(const VexoSuiteCommandEnvelope& envelope) const {
    std::error_code ec;
    std::filesystem::create_directories(commandsDirectory_.parent_path(), ec);
    if (ec) return false;
    // Private to the user; the mode is set exactly since the umask filters the creation mode.
    if (::mkdir(commandsDirectory_.c_str(), 0700) == 0) {
        ::chmod(commandsDirectory_.c_str(), 0700);
    } else if (errno != EEXIST) {
        return false;
    }
    if (!std::filesystem::is_directory(commandsDirectory_, ec)) return false;

    std::string bytes;
    try {
        bytes = encode(envelope);
    } catch (const std::exception&) {
        return false;
    }
    return !AtomicFileWriter::write(pendingFile(envelope.targetApp), bytes, 0600);
}

void VexoSuiteCommandBus::postWakeUp(VexoSuiteApp target) const {
    notifications_.post(notificationName(target), {});
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::accept(VexoSuiteApp app, std::string_view text, Date now,
                                                                    double maxAgeSeconds) const {
    auto envelope = decode(text);
    if (!envelope || envelope->targetApp != app) return std::nullopt;
    if (!VexoSuiteFreshness::isWithinAge(envelope->timestamp, now, maxAgeSeconds)) return std::nullopt;
    return envelope;
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::peekPendingCommand(VexoSuiteApp app, Date now,
                                                                                double maxAgeSeconds) const {
    std::string text;
    if (FileContents::readOwned(pendingFile(app), text)) return std::nullopt;
    return accept(app, text, now, maxAgeSeconds);
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::consumePendingCommand(VexoSuiteApp app, Date now,
                                                                                   double maxAgeSeconds) const {
    const auto pending = pendingFile(app);
    std::string text;
    // A file we may not read (missing, a link, another owner's) is left exactly where it is.
    if (FileContents::readOwned(pending, text)) return std::nullopt;

    // Take the command: once moved to our own name no other consumer can act on it. Read what was
    // moved, since a sender may have replaced the file in between.
    const auto taken =
        commandsDirectory_ / ("." + pending.filename().string() + ".taken-" + UUID::random().uuidString());
    if (::rename(pending.c_str(), taken.c_str()) != 0) return std::nullopt;
    if (FileContents::readOwned(taken, text)) {
        // Put back what can't be read here, unless a newer command arrived meanwhile.
        ::renameat2(AT_FDCWD, taken.c_str(), AT_FDCWD, pending.c_str(), RENAME_NOREPLACE);
        return std::nullopt;
    }
    ::unlink(taken.c_str());
    return accept(app, text, now, maxAgeSeconds);
}

}  // namespace vexo
