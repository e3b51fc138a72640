/*
 * Keeps one catalogue document and its sync record in memory behind `lock_`, filled on the first
 * loadCurrent() from the two cache files or else from the kit's resource. syncIfNeeded() copies
 * that pair, makes the HTTP exchange, then takes the lock again to write the files and swap in the
 * new pair. discoverLocalModels() asks two local servers in turn and names each model from the
 * catalogue when it has a match. Failed requests, unparsable bodies and documents that do not
 * decode yield the unchanged pair or no models.
 */
#include "VexoKit/Cloud/VexoAIModelRegistry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoCloudSetting.hpp"
#include "VexoKit/Cloud/VexoKitResources.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

namespace {

// Parsing runs without exceptions, so a syntax error gives a discarded value; a JSONDecodingError
// from the shape check also maps to none. Callers therefore treat bad syntax and a wrong shape
// alike.
template <class T>
std::optional<T> decodeText(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return fromJSON<T>(json);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

/// A cached file: at most a whole reply, which is all the catalogue ever was.
template <class T>
std::optional<T> decodeFile(const std::filesystem::path& file) {
    std::string bytes;
    // `read` reports trouble with a result that tests true. A file it cannot deliver within the
    // reply-size cap then counts as no cache.
    if (FileContents::read(file, bytes, HTTPSession::maxReplyBodyBytes)) return std::nullopt;
    return decodeText<T>(bytes);
}

/// A body that is a JSON object whose `member` is an array of objects only.
std::optional<Json> objectArray(const std::string& body, const char* member) {
    // A top level that is not an object, or a member that is missing or not an array, means the
    // server's reply is ignored.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto it = json.find(member);
    if (it == json.end() || !it->is_array()) return std::nullopt;
    // One element that is not an object rejects the whole list. An empty array passes and yields
    // no models.
    if (!std::all_of(it->begin(), it->end(), [](const Json& e) { return e.is_object(); })) return std::nullopt;
    return std::move(*it);
}

// A missing key, a value that is not a string, or the empty string all give none, and the caller
// skips that entry.
std::optional<std::string> nonEmptyString(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

/// A JSON number as a signed 64-bit integer, fractions cut off; none when it does not fit.
std::optional<std::int64_t> wholeNumber(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // Unsigned values above the int64 maximum are refused rather than wrapped; for example, 2^63
    // gives none.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) {
        // Truncation is toward zero: 3.9 gives 3 and -3.9 gives -3. The bounds are -2^63 and 2^63.
        // The upper bound is exclusive because 2^63 itself does not fit, and the check keeps the
        // cast below defined.
        const double d = std::trunc(it->get<double>());
        if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    // Strings, booleans, null and other kinds give none, even a string that holds digits.
    return std::nullopt;
}

// The id is `providerId/name`. The catalogue is asked for that id first, then for the bare name.
// For example, "ollama" and "llama3:8b" look up "ollama/llama3:8b", then "llama3:8b"; with no
// match, the display name is "llama3:8b (Ollama)".
VexoAIDiscoveredLocalModel discovered(const VexoAIModelCatalogDocument& catalog, const std::string& providerId,
                                      const std::string& name, const char* serverLabel,
                                      std::optional<std::int64_t> sizeBytes) {
    const std::string id = providerId + "/" + name;
    auto match = catalog.model(id);
    if (!match) match = catalog.model(name);
    std::string displayName = match ? match->displayName : name + " (" + serverLabel + ")";
    return {id, providerId, name, std::move(displayName), sizeBytes, std::move(match)};
}

}  // namespace

// An empty clock function is replaced by the system clock, so clock_ can always be called. The
// override is stored, not resolved, so resolvedCatalogURL() picks up environment and defaults
// changes on each sync.
VexoAIModelRegistry::VexoAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                                         std::optional<std::string> remoteURLOverride,
                                         std::shared_ptr<HTTPSession> session, Clock clock)
    : cacheDirectory_(cacheDirectory ? *cacheDirectory : defaultCacheDirectory()),
      remoteURLOverride_(std::move(remoteURLOverride)),
      session_(std::move(session)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

std::shared_ptr<VexoAIModelRegistry> VexoAIModelRegistry::shared() {
    // This is a function-local static: the language builds it once, thread-safely, on the first
    // call, and every later call returns the same pointer for the rest of the process.
    static const auto registry =
        std::make_shared<VexoAIModelRegistry>(std::nullopt, std::nullopt, std::make_shared<CurlHTTPSession>());
    return registry;
}

std::filesystem::path VexoAIModelRegistry::defaultCacheDirectory() {
    return AppDirectories::suiteDirectory() / "AI";
}

std::string VexoAIModelRegistry::resolvedCatalogURL(const std::optional<std::string>& override) {
    if (auto url = VexoCloudSetting::firstNonBlank(override, catalogURLEnvironmentVariable, catalogURLDefaultsKey))
        return *url;
    return std::string(defaultCatalogURL);
}

VexoAIModelCatalogDocument VexoAIModelRegistry::loadBundledFallback() {
    return fallbackFrom(VexoKitResources::data("ai-models-default", "json"));
}

VexoAIModelCatalogDocument VexoAIModelRegistry::fallbackFrom(std::optional<std::string_view> resource) {
    if (resource) {
        // A resource that parses and decodes is returned even with no models, and loadCurrent()
        // adopts it as it is.
        if (auto document = decodeText<VexoAIModelCatalogDocument>(*resource)) return *document;
    }
    // The built-in document is stamped with the real system time, not an injected clock, because
    // this function is static.
    return {1,  "fallback", formatISO8601(std::chrono::system_clock::now()), 21600, std::string(defaultCatalogURL),
            {}, {}};
}

VexoAIModelRegistry::Current VexoAIModelRegistry::loadCurrent() {
    // The lock also covers the file reads, so two first callers do not both load. Later callers
    // get copies of the pair already held.
    std::lock_guard guard(lock_);
    if (inMemoryDocument_ && inMemoryMeta_) return {*inMemoryDocument_, *inMemoryMeta_};

    auto meta = decodeFile<VexoAIModelSyncMeta>(metaFileURL());
    auto document = decodeFile<VexoAIModelCatalogDocument>(modelsFileURL());
    // A cached catalogue with no models counts as absent: the bundled fallback replaces it, and
    // any meta file that was read is dropped.
    if (document && !document->models.empty()) {
        // Models without a readable meta file get a record with no etag and no times. The next
        // syncIfNeeded() therefore downloads without If-None-Match.
        if (!meta) {
            meta = VexoAIModelSyncMeta{std::nullopt,
                                       std::nullopt,
                                       std::nullopt,
                                       resolvedCatalogURL(remoteURLOverride_),
                                       document->catalogVersion,
                                       VexoAICatalogOrigin::localCache};
        }
    } else {
        // With origin `bundled` and no lastCheckedAt, the first sync always goes to the network.
        document = loadBundledFallback();
        meta = VexoAIModelSyncMeta{std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   resolvedCatalogURL(remoteURLOverride_),
                                   document->catalogVersion,
                                   VexoAICatalogOrigin::bundled};
    }
    inMemoryDocument_ = std::move(document);
    inMemoryMeta_ = std::move(meta);
    return {*inMemoryDocument_, *inMemoryMeta_};
}

VexoAIModelRegistry::SyncResult VexoAIModelRegistry::syncIfNeeded(bool force, const HTTPCancellation* cancellation) {
    // The pair is copied here. The 304 and success branches build on this copy, not on whatever is
    // in memory when the reply arrives.
    const Current current = loadCurrent();
    const std::string url = resolvedCatalogURL(remoteURLOverride_);
    const SyncResult unchanged{current.document, current.meta, false};

    // No lastCheckedAt, or one that does not parse, counts as due.
    if (!force && current.meta.lastCheckedAt) {
        if (const auto checked = parseISO8601(*current.meta.lastCheckedAt)) {
            // A check stamped ahead of the clock (the clock was set back since) is no sign of a
            // fresh catalogue: the clock may stay behind it for as long as it was set back.
            const double elapsed = secondsBetween(*checked, clock_());
            // The time to live has a floor of 300 s. A catalogue that says 60 s is rechecked only
            // after 300 s; with a last check 200 s ago, it returns unchanged. A catalogue that
            // says 3600 s waits 3600 s.
            const double ttl = std::max<double>(static_cast<double>(current.document.ttlSeconds), 300);
            if (elapsed >= 0 && elapsed < ttl) return unchanged;
        }
    }

    HTTPRequest request;
    request.url = url;
    request.timeout = catalogTimeout;
    request.headers = {{"Accept", "application/json"}, {"User-Agent", "VexoKit-AICatalog/1.0"}};
    // A forced sync never sends the ETag, so it does not invite a 304 reply.
    if (!force && current.meta.etag && !current.meta.etag->empty())
        request.headers.emplace_back("If-None-Match", *current.meta.etag);

    // The stamp is taken before sending, so lastCheckedAt and lastSyncedAt record when the request
    // began, not when it ended.
    const std::string requestTime = formatISO8601(clock_());
    HTTPResponse response;
    try {
        response = session_->send(request, cancellation);
    } catch (const HTTPError&) {
        return unchanged;
    }

    // On Not Modified the catalogue stays, but the check time and URL are renewed, which restarts
    // the time-to-live wait; updated stays false.
    if (response.statusCode == 304) {
        VexoAIModelSyncMeta meta = current.meta;
        meta.lastCheckedAt = requestTime;
        meta.sourceUrl = url;
        std::lock_guard guard(lock_);
        persistMeta(meta);
        inMemoryMeta_ = meta;
        return {current.document, meta, false};
    }
    // Other non-success statuses change nothing, not even lastCheckedAt, so the next call tries
    // again.
    if (!response.isSuccess()) return unchanged;

    auto document = decodeText<VexoAIModelCatalogDocument>(response.body);
    // A body that fails to decode or lists no models is refused, so an empty remote catalogue
    // never replaces the one in use.
    if (!document || document->models.empty()) return unchanged;

    // A reply without an ETag keeps the previous one, which the next conditional request will
    // send.
    auto etag = response.header("ETag");
    if (!etag) etag = current.meta.etag;
    VexoAIModelSyncMeta meta{
        std::move(etag), requestTime, requestTime, url, document->catalogVersion, VexoAICatalogOrigin::remote};
    // The raw body is written, not a re-encoding. The catalogue file goes first, then the record,
    // then memory, all under the lock so loadCurrent() does not interleave with the swap.
    std::lock_guard guard(lock_);
    persistAtomic(response.body, modelsFileURL());
    persistMeta(meta);
    inMemoryDocument_ = *document;
    inMemoryMeta_ = meta;
    return {std::move(*document), std::move(meta), true};
}

// Any non-success status or HTTPError gives none, so the caller cannot tell a server that is down
// from one that sent an unexpected reply.
std::optional<HTTPResponse> VexoAIModelRegistry::fetchLocal(const std::string& url,
                                                            const HTTPCancellation* cancellation) const {
    HTTPRequest request;
    request.url = url;
    request.timeout = localServerTimeout;
    try {
        auto response = session_->send(request, cancellation);
        if (!response.isSuccess()) return std::nullopt;
        return response;
    } catch (const HTTPError&) {
        return std::nullopt;
    }
}

std::vector<VexoAIDiscoveredLocalModel> VexoAIModelRegistry::discoverLocalModels(
    std::string_view ollamaBaseURL, std::string_view lmStudioBaseURL, const HTTPCancellation* cancellation) {
    // The catalogue is copied once, so both servers' models are matched against the same document.
    const auto catalog = loadCurrent().document;
    std::vector<VexoAIDiscoveredLocalModel> found;

    if (auto reply = fetchLocal(std::string(VexoCloudSetting::withoutSlashesAtEnds(ollamaBaseURL)) + "/api/tags",
                                 cancellation)) {
        if (auto models = objectArray(reply->body, "models")) {
            // Entries without a usable name are skipped, and duplicates are kept as listed. A size
            // that is missing or does not fit leaves sizeBytes empty.
            for (const auto& entry : *models) {
                const auto name = nonEmptyString(entry, "name");
                if (!name) continue;
                found.push_back(discovered(catalog, "ollama", *name, "Ollama", wholeNumber(entry, "size")));
            }
        }
    }
    // This server is asked even when the first one failed; the two lookups are independent.
    if (auto reply = fetchLocal(std::string(VexoCloudSetting::withoutSlashesAtEnds(lmStudioBaseURL)) + "/models",
                                 cancellation)) {
        if (auto models = objectArray(reply->body, "data")) {
            for (const auto& entry : *models) {
                const auto id = nonEmptyString(entry, "id");
                if (!id) continue;
                // These entries carry no size.
                found.push_back(discovered(catalog, "lmstudio", *id, "LM Studio", std::nullopt));
            }
        }
    }
    return found;
}

void VexoAIModelRegistry::persistMeta(const VexoAIModelSyncMeta& meta) const {
    // The record is indented by two spaces and written by the same atomic path as the catalogue.
    persistAtomic(JSONText::dump(toJSON(meta), 2), metaFileURL());
}

// Mode 0600 gives read and write access to the owner only.
void VexoAIModelRegistry::persistAtomic(std::string_view data, const std::filesystem::path& target) const {
    // A failed write keeps the old file and removes its temporary file; the catalogue in memory
    // moves on all the same.
    (void)AtomicFileWriter::write(target, data, 0600);
}

}  // namespace vexo
