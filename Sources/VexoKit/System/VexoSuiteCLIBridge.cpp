/*
 * Turns a suite command envelope into a command-line call of the owning application's tool, finds
 * that tool on disk, runs it with a time-out and condenses its output into a one-line summary.
 * invocation looks up the kind in a static table, cleans the envelope's name, payload and PID, and
 * builds the arguments by the row's shape. runCLI chains invocation, cliExecutableURL and
 * runExecutable, while runRawCLI skips the mapping. runExecutable runs a watchdog thread that
 * cancels the process once the limit passes, and extractSummary prefers a JSON summary field over
 * the first non-blank output line.
 */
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
using CommandKind = VexoSuiteCommandKind;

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

// invocation uses the first row whose kind matches, so a second row for the same kind would never
// be reached.
struct Mapping {
    CommandKind kind;
    Shape shape;
    std::vector<std::string_view> verb;
    std::vector<std::string_view> tail = {};
    Prefer prefer = Prefer::payload;
    // missing is read only by the value shape; fallback is read by defaultValue (its first
    // element) and by fixedList (the whole list).
    Missing missing = Missing::absent;
    /// The default value, or the list used in place of the whole invocation.
    std::vector<std::string_view> fallback = {};
};

/// Every kind that has a command-line mapping; each runs its owning application's tool.
const std::vector<Mapping>& mappings() {
    // A function-local static is initialised once, even with concurrent first callers, and then
    // reused for every lookup.
    static const std::vector<Mapping> table{
        // VexoMemra and VexoHalt, the siblings this product drives.
        {CommandKind::memraSmartOffload, Shape::fixed, {"offload", "--mode", "gentle", "--json"}},
        {CommandKind::memraThawAll, Shape::fixed, {"thaw", "--all", "--json"}},
        {CommandKind::memraFreezePID, Shape::pidWithName, {"freeze"}, {"--json"}},
        {CommandKind::haltAllFrozen, Shape::fixed, {"kill-frozen", "--json"}},
        {CommandKind::haltProcessTree, Shape::pidOrValue, {"kill-tree"}, {"--json"}, Prefer::name},
        // The other siblings of the suite.
        {CommandKind::weftRunSpeedTest, Shape::fixed, {"speedtest", "--json"}},
        {CommandKind::weftScanNetwork, Shape::fixed, {"scan", "--json"}},
        {CommandKind::sweepQuickClean, Shape::fixed, {"clean", "--quick", "--json"}},
        {CommandKind::sweepEmptyCaches, Shape::fixed, {"clean", "--caches", "--json"}},
        {CommandKind::sageAskQuestion, Shape::value, {"ask"}, {"--json"}},
        {CommandKind::faderMuteAll, Shape::fixed, {"mute", "--all"}},
        {CommandKind::faderUnmuteAll, Shape::fixed, {"unmute", "--all"}},
        {CommandKind::meloTogglePlayback, Shape::toggle, {"playback"}},
        {CommandKind::meloNextTrack, Shape::fixed, {"next"}},
        {CommandKind::meloPreviousTrack, Shape::fixed, {"previous"}},
        {CommandKind::hushStartFocus,
         Shape::value,
         {"focus", "start"},
         {"--json"},
         Prefer::payload,
         Missing::defaultValue,
         {"25"}},
        {CommandKind::hushStopFocus, Shape::fixed, {"focus", "stop", "--json"}},
        {CommandKind::deckAddTask, Shape::value, {"add"}, {"--json"}},
        {CommandKind::deckCompleteNextTask, Shape::fixed, {"complete", "--next", "--json"}},
        {CommandKind::benchRunQuick, Shape::fixed, {"run", "--quick", "--json"}},
        {CommandKind::benchRunFull, Shape::fixed, {"run", "--full", "--json"}},
        {CommandKind::claspClearHistory, Shape::fixed, {"clear"}},
        {CommandKind::jotterQuickNote, Shape::value, {"note"}, {"--json"}},
        {CommandKind::seekIndexFolders, Shape::value, {"index"}, {"--json"}, Prefer::payload, Missing::omitted},
        {CommandKind::seekFindFiles, Shape::pathAndQuery, {"find"}, {"--json"}},
        {CommandKind::sceneApplyWallpaper, Shape::value, {"apply"}, {}, Prefer::name},
        {CommandKind::folioRenameBatch, Shape::pathAndQuery, {"rename"}, {"--json"}},
        {CommandKind::fizzResetDay, Shape::fixed, {"reset", "--today"}},
        {CommandKind::rouseKeepAwake, Shape::toggle, {"awake"}, {"--json"}},
        {CommandKind::rouseAllowSleep, Shape::fixed, {"sleep", "allow"}},
        {CommandKind::tunerApplyProfile,
         Shape::value,
         {"apply"},
         {"--json"},
         Prefer::payload,
         Missing::defaultValue,
         {"balanced"}},
        {CommandKind::renewCheckUpdates, Shape::fixed, {"check", "--json"}},
        {CommandKind::renewUpdateAll, Shape::fixed, {"update", "--all", "--json"}},
        {CommandKind::packCompressFiles, Shape::value, {"compress"}, {"--json"}, Prefer::name},
        {CommandKind::packExtractArchive, Shape::value, {"extract"}, {"--json"}, Prefer::name},
        {CommandKind::postCheckMail, Shape::fixed, {"check", "--json"}},
        {CommandKind::snapCaptureWindow,
         Shape::value,
         {"capture", "--window"},
         {},
         Prefer::name,
         Missing::fixedList,
         {"capture", "--screen"}},
        {CommandKind::lensRecognizeText, Shape::value, {"ocr"}, {"--json"}, Prefer::name},
        {CommandKind::paperConvertDocument, Shape::value, {"convert"}, {"--json"}, Prefer::name},
        {CommandKind::leafBackupNow, Shape::fixed, {"backup", "--json"}},
        {CommandKind::chargeLimitTo80, Shape::toggle, {"limit"}, {"--json"}},
    };
    return table;
}

/// Trimmed of white space and line breaks; an empty result counts as absent.
std::optional<std::string> cleaned(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto trimmed = UnicodeText::trimWhitespaceAndNewlines(*text);
    // Whitespace-only text such as " \n" is treated like a missing field, so the other text or the
    // row's Missing rule applies instead.
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::string trimmedArgument(std::string_view text) {
    return std::string(UnicodeText::trimWhitespaceAndNewlines(text));
}

/// The string under `key` of `object`, if it is one.
std::optional<std::string> stringValue(const Json& object, const char* key) {
    const auto found = object.find(key);
    // A missing key and a value of another JSON type both give nullopt, so callers fall back to
    // their alternate key.
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

/// `text` cut at every line break: LF, VT, FF, CR (CR LF counts once), NEL, LS and PS.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t i = 0;
    // cut records the segment that ends at the break at i, then skips the break so the next
    // segment starts just after it.
    const auto cut = [&](std::size_t breakLength) {
        result.push_back(text.substr(start, i - start));
        i += breakLength;
        start = i;
    };
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        // CR LF is tested before a lone CR; otherwise the pair would produce an extra empty line
        // between its two bytes.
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
    // The final segment is always pushed, so "a\n" yields "a" and "", and empty text yields one
    // empty line.
    result.push_back(text.substr(start));
    return result;
}

}  // namespace

std::optional<VexoSuiteCLIInvocation> VexoSuiteCLIBridge::invocation(const VexoSuiteCommandEnvelope& envelope) {
    const auto& table = mappings();
    const auto mapping =
        std::find_if(table.begin(), table.end(), [&](const Mapping& m) { return m.kind == envelope.kind; });
    // A kind without a row has no command-line form, and the caller sees nullopt.
    if (mapping == table.end()) return std::nullopt;

    const auto name = cleaned(envelope.targetName);
    const auto payload = cleaned(envelope.payload);
    // PIDs below 2 are ignored, so 0, 1 and negative values behave like no PID at all.
    const std::optional<std::string> pid = envelope.targetPID && *envelope.targetPID >= 2
                                               ? std::optional(std::to_string(*envelope.targetPID))
                                               : std::nullopt;
    // value is the preferred text if present, else the other one; e.g. for haltProcessTree with no
    // name but payload "node", value is "node".
    const auto& preferred = mapping->prefer == Prefer::name ? name : payload;
    const auto& other = mapping->prefer == Prefer::name ? payload : name;
    const auto value = preferred ? preferred : other;

    std::vector<std::string> arguments(mapping->verb.begin(), mapping->verb.end());
    const auto append = [&](const std::vector<std::string_view>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
    };
    // Values go right after the verb and before the tail; e.g. hushStartFocus with payload "50"
    // gives focus start 50 --json.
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
            // --name is appended after the tail, so memraFreezePID with PID 1234 and name "Editor"
            // yields freeze 1234 --json --name Editor.
            if (name) arguments.insert(arguments.end(), {"--name", *name});
            break;
        case Shape::pidOrValue:
            if (!pid && !value) return std::nullopt;
            // A usable PID always wins over any text, even for a kind that prefers the name.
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
                        // Omitted still adds the tail, e.g. seekIndexFolders with no text gives
                        // index --json.
                        withValues({});
                        break;
                    case Missing::defaultValue:
                        // A defaultValue row needs a non-empty fallback; hushStartFocus with no
                        // text gives focus start 25 --json.
                        withValues({std::string(mapping->fallback.front())});
                        break;
                    case Missing::fixedList:
                        // The verb is replaced too and no tail is added, so snapCaptureWindow with
                        // neither name nor payload runs capture --screen.
                        arguments.assign(mapping->fallback.begin(), mapping->fallback.end());
                        break;
                }
            }
            break;
        case Shape::toggle:
            // Only the payload is read here, never the name; a missing payload means "toggle".
            withValues({normalizeToggleAction(payload)});
            break;
        case Shape::pathAndQuery: {
            const auto pathAndQuery = parsePathAndSQL(payload, name);
            if (!pathAndQuery) return std::nullopt;
            withValues({pathAndQuery->first, pathAndQuery->second});
            break;
        }
    }
    // The target application comes from owningApp for the kind, not from the table row.
    return VexoSuiteCLIInvocation{owningApp(envelope.kind), std::move(arguments)};
}

std::string VexoSuiteCLIBridge::normalizeToggleAction(const std::optional<std::string>& payload) {
    if (!payload) return "toggle";
    // The comparison is exact after lower-casing, e.g. "Enabled" gives on, while "yes" or "on!"
    // fall through to toggle.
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
    // Three forms are tried in order: a JSON object, then PATH::QUERY, then the target name as the
    // path with the whole payload as the query.
    if (!payload) return std::nullopt;
    if (payload->starts_with("{")) {
        // Parsing with exceptions turned off: malformed JSON yields a discarded value and falls
        // through to the :: form instead of throwing.
        const Json object = Json::parse(*payload, nullptr, false);
        if (!object.is_discarded() && object.is_object()) {
            auto path = stringValue(object, "path");
            if (!path) path = stringValue(object, "file");
            auto query = stringValue(object, "sql");
            if (!query) query = stringValue(object, "query");
            // An object with only one of the two keys, or with blank values, is not an error; the
            // later forms still get their chance.
            if (path && query) {
                auto p = trimmedArgument(*path);
                auto q = trimmedArgument(*query);
                if (!p.empty() && !q.empty()) return std::pair(std::move(p), std::move(q));
            }
        }
    }
    // Splits at the first "::", so "/db.sqlite::SELECT a::b" gives the path "/db.sqlite" and the
    // query "SELECT a::b".
    if (const auto split = payload->find("::"); split != std::string::npos) {
        auto p = trimmedArgument(std::string_view(*payload).substr(0, split));
        auto q = trimmedArgument(std::string_view(*payload).substr(split + 2));
        if (!p.empty() && !q.empty()) return std::pair(std::move(p), std::move(q));
    }
    // Name and payload are used as given, without trimming here; invocation passes them in already
    // cleaned.
    if (targetName) return std::pair(*targetName, *payload);
    return std::nullopt;
}

std::optional<std::filesystem::path> cliExecutableURL(VexoSuiteApp app,
                                                      const std::vector<std::string>& extraSearchDirectories) {
    const auto names = cliBinaryNames(app);
    // The whole candidate list is built first: extra directories, then the tool folders inside the
    // installed bundle, then ~/.local/bin, each trying every name in cliBinaryNames order.
    std::vector<fs::path> candidates;
    for (const auto& directory : extraSearchDirectories) {
        // A relative folder would run whatever sits in the current directory.
        if (!fs::path(directory).is_absolute()) continue;
        for (const auto& name : names) candidates.push_back(fs::path(directory) / name);
    }
    // installedURL is called with its default home and /Applications here, not with any
    // caller-supplied folders.
    if (const auto bundle = installedURL(app)) {
        for (const auto folder : VexoSuiteCLIBridge::bundleToolDirectories) {
            for (const auto& name : names) candidates.push_back(*bundle / folder / name);
        }
    }
    for (const auto& name : names) candidates.push_back(AppDirectories::home() / ".local" / "bin" / name);

    for (const auto& candidate : candidates) {
        if (VexoBinaryLocator::isExecutableFile(candidate)) return candidate;
    }
    // Only after every fixed candidate fails is each name handed to VexoBinaryLocator::locate
    // together with the program's own directory.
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
    // nullopt means there is no mapping or no tool was found; a tool that starts and then fails
    // still yields a result.
    if (!mapped) return std::nullopt;
    const auto executable = cliExecutableURL(mapped->targetApp, extraSearchDirectories);
    if (!executable) return std::nullopt;
    return runExecutable(*executable, mapped->arguments, timeoutSeconds);
}

VexoSuiteCommandResult VexoSuiteCLIBridge::runRawCLI(VexoSuiteApp app, const std::vector<std::string>& arguments,
                                                     const std::vector<std::string>& extraSearchDirectories,
                                                     double timeoutSeconds) {
    const auto executable = cliExecutableURL(app, extraSearchDirectories);
    // Unlike runCLI, a missing tool becomes a failed result in the current language instead of
    // nullopt.
    if (!executable) return VexoSuiteCommandResult::cliNotFound(app, VexoLanguage::current());
    return runExecutable(*executable, arguments, timeoutSeconds);
}

VexoSuiteCommandResult VexoSuiteCLIBridge::runExecutable(const std::filesystem::path& executable,
                                                         const std::vector<std::string>& arguments,
                                                         double timeoutSeconds) {
    const std::string binaryName = executable.filename().string();
    // Held by both this thread and the watchdog; the watchdog's copy keeps it alive until that
    // thread is joined.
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
        // The predicate is never true, so the wait ends only when the limit passes or a stop is
        // requested.
        wake.wait_for(lock, stop, limit, [] { return false; });
        // The process is cancelled only on a real time-out, never when the wait is woken by the
        // stop at scope exit.
        if (!stop.stop_requested()) cancellation->cancel();
    });

    try {
        const auto run =
            VexoProcessRunner::run(executable, arguments, std::nullopt, std::nullopt, true, cancellation, {});
        const std::string out = trimmedArgument(run.stdoutString());
        const std::string err = trimmedArgument(run.stderrString());
        // Exit code 0 alone decides success; the summary is built from the already trimmed
        // streams.
        return {run.exitCode == 0,
                run.exitCode,
                out,
                err,
                VexoSuiteCommandTransport::cli(binaryName),
                extractSummary(out, err, binaryName, run.exitCode)};
    } catch (const VexoProcessError& error) {
        // Runner errors and any other exception both become exit code -1, with the description
        // used as both the error text and the summary.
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
    // A JSON object's first non-empty summary, message or error string wins; a JSON array gives a
    // count, e.g. "pilotweb: 3 item(s)".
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

    // On failure stderr is read if it has text, otherwise stdout is used, so stderr output from a
    // successful tool is ignored.
    const std::string_view text = exitCode != 0 && !stderr.empty() ? stderr : stdout;
    for (const auto line : lines(text)) {
        if (auto content = trimmedArgument(line); !content.empty()) return content;
    }
    // Reached only when the chosen stream has no non-blank line, e.g. "vkeys exited with code 2."
    if (exitCode != 0) return std::string(binaryName) + " exited with code " + std::to_string(exitCode) + ".";
    return std::string(binaryName) + " completed.";
}

std::string VexoSuiteCLIBridge::dataChangedNotificationName(VexoSuiteApp app) {
    // The fixed prefix is followed by the lower-cased name, so VexoDeck's notification name ends
    // in ".vexodeck".
    return "com.morvane.suite.datachanged." + lowercasedName(app);
}

void VexoSuiteCLIBridge::postDataChanged(VexoSuiteApp app, platform::DistributedNotificationCenter& notifications) {
    // Posts with empty user info, so receivers learn only which application's data changed.
    notifications.post(dataChangedNotificationName(app), {});
}

}  // namespace vexo
