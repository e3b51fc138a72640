#include "VexoKit/System/VexoSuiteCLIBridge.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "VexoKit/System/VexoBinaryLocator.hpp"
#include "VexoKit/System/VexoProcessError.hpp"
#include "VexoKit/System/VexoProcessRunner.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using Kind = VexoSuiteCommandKind;

/// How a kind's argument vector is built.
enum class Shape {
    fixed,         // `verb` is the whole list
    pidWithName,   // verb PID tail, then "--name" NAME when there is a name; nothing without a PID
    pidOrValue,    // verb PID tail, else verb VALUE tail
    value,         // verb VALUE tail
    toggle,        // verb "on"/"off"/"toggle" tail
    pathAndQuery,  // verb PATH QUERY tail
};
/// Which of the envelope's texts a value comes from first (the other one is the fallback).
enum class Prefer { payload, name };
/// What a `value` kind does without a value.
enum class Missing { absent, omitted, defaultValue, fixedList };

struct Mapping {
    Kind kind;
    Shape shape;
    std::vector<std::string_view> verb;
    std::vector<std::string_view> tail = {};
    Prefer prefer = Prefer::payload;
    Missing missing = Missing::absent;
    /// The default value, or the list used in place of the whole invocation.
    std::vector<std::string_view> fallback = {};
};

/// Every kind that has a command-line mapping; each runs its owning application's tool.
const std::vector<Mapping>& mappings() {
    static const std::vector<Mapping> table{
        // VexoMemra and VexoHalt, the siblings this product drives.
        {Kind::memraSmartOffload, Shape::fixed, {"offload", "--mode", "gentle", "--json"}},
        {Kind::memraThawAll, Shape::fixed, {"thaw", "--all", "--json"}},
        {Kind::memraFreezePID, Shape::pidWithName, {"freeze"}, {"--json"}},
        {Kind::haltAllFrozen, Shape::fixed, {"kill-frozen", "--json"}},
        {Kind::haltProcessTree, Shape::pidOrValue, {"kill-tree"}, {"--json"}, Prefer::name},
        // The other siblings of the suite.
        {Kind::weftRunSpeedTest, Shape::fixed, {"speedtest", "--json"}},
        {Kind::weftScanNetwork, Shape::fixed, {"scan", "--json"}},
        {Kind::sweepQuickClean, Shape::fixed, {"clean", "--quick", "--json"}},
        {Kind::sweepEmptyCaches, Shape::fixed, {"clean", "--caches", "--json"}},
        {Kind::sageAskQuestion, Shape::value, {"ask"}, {"--json"}},
        {Kind::faderMuteAll, Shape::fixed, {"mute", "--all"}},
        {Kind::faderUnmuteAll, Shape::fixed, {"unmute", "--all"}},
        {Kind::meloTogglePlayback, Shape::toggle, {"playback"}},
        {Kind::meloNextTrack, Shape::fixed, {"next"}},
        {Kind::meloPreviousTrack, Shape::fixed, {"previous"}},
        {Kind::hushStartFocus,
         Shape::value,
         {"focus", "start"},
         {"--json"},
         Prefer::payload,
         Missing::defaultValue,
         {"25"}},
        {Kind::hushStopFocus, Shape::fixed, {"focus", "stop", "--json"}},
        {Kind::deckAddTask, Shape::value, {"add"}, {"--json"}},
        {Kind::deckCompleteNextTask, Shape::fixed, {"complete", "--next", "--json"}},
        {Kind::benchRunQuick, Shape::fixed, {"run", "--quick", "--json"}},
        {Kind::benchRunFull, Shape::fixed, {"run", "--full", "--json"}},
        {Kind::claspClearHistory, Shape::fixed, {"clear"}},
        {Kind::jotterQuickNote, Shape::value, {"note"}, {"--json"}},
        {Kind::seekIndexFolders, Shape::value, {"index"}, {"--json"}, Prefer::payload, Missing::omitted},
        {Kind::seekFindFiles, Shape::pathAndQuery, {"find"}, {"--json"}},
        {Kind::sceneApplyWallpaper, Shape::value, {"apply"}, {}, Prefer::name},
        {Kind::folioRenameBatch, Shape::pathAndQuery, {"rename"}, {"--json"}},
        {Kind::fizzResetDay, Shape::fixed, {"reset", "--today"}},
        {Kind::rouseKeepAwake, Shape::toggle, {"awake"}, {"--json"}},
        {Kind::rouseAllowSleep, Shape::fixed, {"sleep", "allow"}},
        {Kind::tunerApplyProfile,
         Shape::value,
         {"apply"},
         {"--json"},
         Prefer::payload,
         Missing::defaultValue,
         {"balanced"}},
        {Kind::renewCheckUpdates, Shape::fixed, {"check", "--json"}},
        {Kind::renewUpdateAll, Shape::fixed, {"update", "--all", "--json"}},
        {Kind::packCompressFiles, Shape::value, {"compress"}, {"--json"}, Prefer::name},
        {Kind::packExtractArchive, Shape::value, {"extract"}, {"--json"}, Prefer::name},
        {Kind::postCheckMail, Shape::fixed, {"check", "--json"}},
        {Kind::snapCaptureWindow,
         Shape::value,
         {"capture", "--window"},
         {},
         Prefer::name,
         Missing::fixedList,
         {"capture", "--screen"}},
        {Kind::lensRecognizeText, Shape::value, {"ocr"}, {"--json"}, Prefer::name},
        {Kind::paperConvertDocument, Shape::value, {"convert"}, {"--json"}, Prefer::name},
        {Kind::leafBackupNow, Shape::fixed, {"backup", "--json"}},
        {Kind::chargeLimitTo80, Shape::toggle, {"limit"}, {"--json"}},
    };
    return table;
}

/// Trimmed of white space and line breaks; an empty result counts as absent.
std::optional<std::string> cleaned(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto trimmed = UnicodeText::trimWhitespaceAndNewlines(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::string trimmed(std::string_view text) {
    return std::string(UnicodeText::trimWhitespaceAndNewlines(text));
}

/// The string under `key` of `object`, if it is one.
std::optional<std::string> stringValue(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

/// `text` cut at every line break: LF, VT, FF, CR (CR LF counts once), NEL, LS and PS.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t i = 0;
    const auto cut = [&](std::size_t breakLength) {
        result.push_back(text.substr(start, i - start));
        i += breakLength;
        start = i;
    };
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("\r\n")) {
            cut(2);
        } else if (rest[0] == '\n' || rest[0] == '\v' || rest[0] == '\f' || rest[0] == '\r') {
            cut(1);
        } else if (rest.starts_with("\xC2\x85")) {
            cut(2);
        } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            cut(3);
        } else {
            ++i;
        }
    }
    result.push_back(text.substr(start));
    return result;
}

}  // namespace

std::optional<VexoSuiteCLIInvocation> VexoSuiteCLIBridge::invocation(const VexoSuiteCommandEnvelope& envelope) {
    const auto& table = mappings();
    const auto mapping =
        std::find_if(table.begin(), table.end(), [&](const Mapping& m) { return m.kind == envelope.kind; });
    if (mapping == table.end()) return std::nullopt;

    const auto name = cleaned(envelope.targetName);
    const auto payload = cleaned(envelope.payload);
    const std::optional<std::string> pid = envelope.targetPID && *envelope.targetPID >= 2
                                               ? std::optional(std::to_string(*envelope.targetPID))
                                               : std::nullopt;
    const auto& preferred = mapping->prefer == Prefer::name ? name : payload;
    const auto& other = mapping->prefer == Prefer::name ? payload : name;
    const auto value = preferred ? preferred : other;

    std::vector<std::string> arguments(mapping->verb.begin(), mapping->verb.end());
    const auto append = [&](const std::vector<std::string_view>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
    };
    const auto withValues = [&](std::initializer_list<std::string> values) {
        arguments.insert(arguments.end(), values);
        append(mapping->tail);
    };

    switch (mapping->shape) {
        case Shape::fixed:
            break;
        case Shape::pidWithName:
            if (!pid) return std::nullopt;
            withValues({*pid});
            if (name) arguments.insert(arguments.end(), {"--name", *name});
            break;
        case Shape::pidOrValue:
            if (!pid && !value) return std::nullopt;
            withValues({pid ? *pid : *value});
            break;
        case Shape::value:
            if (value) {
                withValues({*value});
            } else {
                switch (mapping->missing) {
                    case Missing::absent:
                        return std::nullopt;
                    case Missing::omitted:
                        withValues({});
                        break;
                    case Missing::defaultValue:
                        withValues({std::string(mapping->fallback.front())});
                        break;
                    case Missing::fixedList:
                        arguments.assign(mapping->fallback.begin(), mapping->fallback.end());
                        break;
                }
            }
            break;
        case Shape::toggle:
            withValues({normalizeToggleAction(payload)});
            break;
        case Shape::pathAndQuery: {
            const auto pathAndQuery = parsePathAndSQL(payload, name);
            if (!pathAndQuery) return std::nullopt;
            withValues({pathAndQuery->first, pathAndQuery->second});
            break;
        }
    }
    return VexoSuiteCLIInvocation{owningApp(envelope.kind), std::move(arguments)};
}

std::string VexoSuiteCLIBridge::normalizeToggleAction(const std::optional<std::string>& payload) {
    if (!payload) return "toggle";
    const std::string word = UnicodeText::lowercased(*payload);
    for (const char* on : {"on", "enable", "enabled", "true", "1"}) {
        if (word == on) return "on";
    }
    for (const char* off : {"off", "disable", "disabled", "false", "0"}) {
        if (word == off) return "off";
    }
    return "toggle";
}

std::optional<std::pair<std::string, std::string>> VexoSuiteCLIBridge::parsePathAndSQL(
    const std::optional<std::string>& payload, const std::optional<std::string>& targetName) {
    if (!payload) return std::nullopt;
    if (payload->starts_with("{")) {
        const Json object = Json::parse(*payload, nullptr, false);
        if (!object.is_discarded() && object.is_object()) {
            auto path = stringValue(object, "path");
            if (!path) path = stringValue(object, "file");
            auto query = stringValue(object, "sql");
            if (!query) query = stringValue(object, "query");
            if (path && query) {
                auto p = trimmed(*path);
                auto q = trimmed(*query);
                if (!p.empty() && !q.empty()) return std::pair(std::move(p), std::move(q));
            }
        }
    }
    if (const auto split = payload->find("::"); split != std::string::npos) {
        auto p = trimmed(std::string_view(*payload).substr(0, split));
        auto q = trimmed(std::string_view(*payload).substr(split + 2));
        if (!p.empty() && !q.empty()) return std::pair(std::move(p), std::move(q));
    }
    if (targetName) return std::pair(*targetName, *payload);
    return std::nullopt;
}

std::optional<std::filesystem::path> cliExecutableURL(VexoSuiteApp app,
                                                      const std::vector<std::string>& extraSearchDirectories) {
    const auto names = cliBinaryNames(app);
    std::vector<fs::path> candidates;
    for (const auto& directory : extraSearchDirectories) {
        // A relative folder would run whatever sits in the current directory.
        if (!fs::path(directory).is_absolute()) continue;
        for (const auto& name : names) candidates.push_back(fs::path(directory) / name);
    }
    if (const auto bundle = installedURL(app)) {
        for (const auto folder : VexoSuiteCLIBridge::bundleToolDirectories) {
            for (const auto& name : names) candidates.push_back(*bundle / folder / name);
        }
    }
    for (const auto& name : names) candidates.push_back(AppDirectories::home() / ".local" / "bin" / name);

    for (const auto& candidate : candidates) {
        if (VexoBinaryLocator::isExecutableFile(candidate)) return candidate;
    }
    const auto programDirectory = VexoBinaryLocator::programDirectory();
    for (const auto& name : names) {
        if (auto found = VexoBinaryLocator::locate(name, programDirectory, {})) return found;
    }
    return std::nullopt;
}

bool isCLIAvailable(VexoSuiteApp app) {
    return cliExecutableURL(app).has_value();
}

std::optional<VexoSuiteCommandResult> VexoSuiteCLIBridge::runCLI(const VexoSuiteCommandEnvelope& envelope,
                                                                 const std::vector<std::string>& extraSearchDirectories,
                                                                 double timeoutSeconds) {
    const auto mapped = invocation(envelope);
    if (!mapped) return std::nullopt;
    const auto executable = cliExecutableURL(mapped->targetApp, extraSearchDirectories);
    if (!executable) return std::nullopt;
    return runExecutable(*executable, mapped->arguments, timeoutSeconds);
}

VexoSuiteCommandResult VexoSuiteCLIBridge::runRawCLI(VexoSuiteApp app, const std::vector<std::string>& arguments,
                                                     const std::vector<std::string>& extraSearchDirectories,
                                                     double timeoutSeconds) {
    const auto executable = cliExecutableURL(app, extraSearchDirectories);
    if (!executable) return VexoSuiteCommandResult::cliNotFound(app, VexoLanguage::current());
    return runExecutable(*executable, arguments, timeoutSeconds);
}

VexoSuiteCommandResult VexoSuiteCLIBridge::runExecutable(const std::filesystem::path& executable,
                                                         const std::vector<std::string>& arguments,
                                                         double timeoutSeconds) {
    const std::string binaryName = executable.filename().string();
    const auto cancellation = std::make_shared<VexoProcessCancellation>();

    // At least the minimum (also for NaN); a time-out beyond ~30 years is as good as none.
    const double seconds =
        timeoutSeconds >= minimumTimeoutSeconds ? std::min(timeoutSeconds, 1e9) : minimumTimeoutSeconds;
    const auto limit = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    // The run blocks this thread, so the watchdog waits on its own; once stopped it does nothing.
    std::jthread watchdog([cancellation, limit](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, limit, [] { return false; });
        if (!stop.stop_requested()) cancellation->cancel();
    });

    try {
        const auto run =
            VexoProcessRunner::run(executable, arguments, std::nullopt, std::nullopt, true, cancellation, {});
        const std::string out = trimmed(run.stdoutString());
        const std::string err = trimmed(run.stderrString());
        return {run.exitCode == 0,
                run.exitCode,
                out,
                err,
                VexoSuiteCommandTransport::cli(binaryName),
                extractSummary(out, err, binaryName, run.exitCode)};
    } catch (const VexoProcessError& error) {
        const std::string description = error.errorDescription();
        return {false, -1, {}, description, VexoSuiteCommandTransport::cli(binaryName), description};
    } catch (const std::exception& error) {
        // The tool could not be started: the system's reason.
        const std::string description = error.what();
        return {false, -1, {}, description, VexoSuiteCommandTransport::cli(binaryName), description};
    }
}

std::string VexoSuiteCLIBridge::extractSummary(std::string_view stdout, std::string_view stderr,
                                               std::string_view binaryName, std::int32_t exitCode) {
    const Json answer = Json::parse(stdout, nullptr, false);
    if (!answer.is_discarded()) {
        if (answer.is_object()) {
            for (const char* key : {"summary", "message", "error"}) {
                if (auto text = stringValue(answer, key); text && !text->empty()) return *text;
            }
        } else if (answer.is_array()) {
            return std::string(binaryName) + ": " + std::to_string(answer.size()) + " item(s)";
        }
    }

    const std::string_view text = exitCode != 0 && !stderr.empty() ? stderr : stdout;
    for (const auto line : lines(text)) {
        if (auto content = trimmed(line); !content.empty()) return content;
    }
    if (exitCode != 0) return std::string(binaryName) + " exited with code " + std::to_string(exitCode) + ".";
    return std::string(binaryName) + " completed.";
}

std::string VexoSuiteCLIBridge::dataChangedNotificationName(VexoSuiteApp app) {
    return "com.morvane.suite.datachanged." + lowercasedName(app);
}

void VexoSuiteCLIBridge::postDataChanged(VexoSuiteApp app, platform::DistributedNotificationCenter& notifications) {
    notifications.post(dataChangedNotificationName(app), {});
}

}  // namespace vexo
