/*
 * Runs Tesseract text recognition on a bitmap. Each request maps its language codes through
 * dataName and keeps only those whose data file is in the data folder. It then starts a new
 * TessBaseAPI with those languages and options, so no recogniser state lasts between calls. The
 * RGBA pixels are laid over white into packed RGB before recognition. Each text line becomes one
 * observation, with its pixel box turned into a normalised rectangle whose origin is at the lower
 * left.
 */
#include "Platform/VisionEngine/LinuxVisionEngine.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include "Platform/VisionEngine/VisionError.hpp"

namespace vexo::platform {

namespace {

constexpr const char* debianDataDirectory = "/usr/share/tesseract-ocr/5/tessdata";

/// Language code (lower-case, up to its first subtag) → Tesseract's language data name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> languageData{{
    {"ar", "ara"}, {"az", "aze"}, {"bg", "bul"},          {"ca", "cat"},          {"cs", "ces"},     {"da", "dan"},
    {"de", "deu"}, {"el", "ell"}, {"en", "eng"},          {"es", "spa"},          {"fa", "fas"},     {"fi", "fin"},
    {"fr", "fra"}, {"he", "heb"}, {"iw", "heb"},          {"hi", "hin"},          {"hr", "hrv"},     {"hu", "hun"},
    {"id", "ind"}, {"in", "ind"}, {"it", "ita"},          {"ja", "jpn"},          {"ko", "kor"},     {"ms", "msa"},
    {"nb", "nor"}, {"nn", "nor"}, {"no", "nor"},          {"nl", "nld"},          {"pl", "pol"},     {"pt", "por"},
    {"ro", "ron"}, {"ru", "rus"}, {"sk", "slk"},          {"sv", "swe"},          {"th", "tha"},     {"tr", "tur"},
    {"uk", "ukr"}, {"vi", "vie"}, {"zh-hans", "chi_sim"}, {"zh-hant", "chi_tra"}, {"zh", "chi_sim"},
}};

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Allows only lower-case letters, digits and underscores, as in "chi_sim". An empty name, or one
// with capitals such as "Eng", is refused.
bool isDataName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::islower(c) != 0 || std::isdigit(c) != 0 || c == '_';
    });
}

// stat follows symbolic links, so a link to a data file counts; a folder or a missing path does
// not.
bool isRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// Tesseract reads pixels without transparency: the image is laid over white, as it would be
/// shown on a page.
std::vector<unsigned char> overWhite(const BitmapImage& image) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    for (std::size_t pixel = 0, count = rgb.size() / 3; pixel < count; ++pixel) {
        const unsigned alpha = image.rgba[pixel * 4 + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const unsigned value = image.rgba[pixel * 4 + channel];
            // Blends each channel with white by alpha and rounds to the nearest value: value 0 at
            // alpha 128 gives (0 + 255·127 + 127) / 255 = 127. Alpha 255 keeps the value, alpha 0
            // gives 255, and the alpha byte itself is dropped.
            rgb[pixel * 3 + channel] = static_cast<unsigned char>((value * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return rgb;
}

// Treats null as empty and strips whitespace at both ends, such as a trailing line break.
std::string trimmedLine(const char* text) {
    std::string_view line = text != nullptr ? text : "";
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())) != 0) line.remove_prefix(1);
    return std::string(line);
}

}  // namespace

LinuxVisionEngine::LinuxVisionEngine()
    : LinuxVisionEngine([] {
          const char* prefix = ::getenv("TESSDATA_PREFIX");
          // An empty TESSDATA_PREFIX counts as unset, just like a missing one.
          return std::filesystem::path(prefix != nullptr && *prefix != '\0' ? prefix : debianDataDirectory);
      }()) {}

LinuxVisionEngine::LinuxVisionEngine(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

std::shared_ptr<LinuxVisionEngine> LinuxVisionEngine::shared() {
    // Built once, even with concurrent first callers, and shared by all later callers, so its data
    // folder is fixed by the environment at that first call.
    static const auto instance = std::make_shared<LinuxVisionEngine>();
    return instance;
}

std::string LinuxVisionEngine::dataName(const std::string& languageCode) {
    const std::string code = lowered(languageCode);
    // Lower-casing makes "zh-TW" and "zh-tw" alike. These traditional-script regions are checked
    // before the table, whose plain "zh" entry would give "chi_sim".
    for (std::string_view region : {"zh-tw", "zh-hk", "zh-mo"}) {
        if (code == region) return "chi_tra";
    }
    // A prefix matches the whole code or the code up to a '-': "en-US" gives "eng", but "english"
    // matches no prefix. "zh-hans" and "zh-hant" come before "zh", so "zh-Hant-HK" gives
    // "chi_tra".
    for (const auto& [prefix, name] : languageData) {
        if (code == prefix || (code.size() > prefix.size() && code.compare(0, prefix.size(), prefix) == 0 &&
                               code[prefix.size()] == '-')) {
            return std::string(name);
        }
    }
    // The unlowered code is kept when it already looks like a data name of three or more
    // characters, such as "english". "xx" and "Eng" give empty.
    return isDataName(languageCode) && languageCode.size() >= 3 ? languageCode : std::string();
}

std::string LinuxVisionEngine::languagesFor(const TextRecognitionRequest& request) const {
    std::vector<std::string> names;
    for (const auto& code : request.recognitionLanguages) {
        const std::string name = dataName(code);
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        if (isRegularFile(dataDirectory_ / (name + ".traineddata"))) names.push_back(name);
    }
    // The English fallback is returned without checking its file; if that file is absent too, Init
    // fails and the request throws codeEngineUnavailable.
    if (names.empty()) return "eng";
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : "+") + name;
    return joined;
}

std::vector<VisionEngine::ComputeDevice> LinuxVisionEngine::supportedComputeDevices() {
    return {ComputeDevice{"cpu", true}};
}

std::vector<VisionEngine::TextObservation> LinuxVisionEngine::performTextRecognition(
    const TextRecognitionRequest& request, const BitmapImage& image) {
    if (!image.isValid()) {
        throw VisionError(VisionError::engineDomain, VisionError::codeInvalidImage,
                          "The image has no pixels or its buffer does not match its size.");
    }
    const std::string languages = languagesFor(request);
    // Tesseract's diagnostics would otherwise go to the program's standard error.
    std::vector<std::string> names{"debug_file"};
    std::vector<std::string> values{"/dev/null"};
    // Without language correction, the system and frequent-word dictionaries are not loaded.
    if (!request.usesLanguageCorrection) {
        for (const char* dictionary : {"load_system_dawg", "load_freq_dawg"}) {
            names.emplace_back(dictionary);
            values.emplace_back("0");
        }
    }
    // Kept in a named string because init passes its c_str to Init on every attempt.
    const std::string dataPath = dataDirectory_.string();
    tesseract::TessBaseAPI api;
    auto init = [&](tesseract::OcrEngineMode mode) {
        return api.Init(dataPath.c_str(), languages.c_str(), mode, nullptr, 0, &names, &values, false) == 0;
    };
    // Accurate runs the LSTM recogniser only. Fast first tries the legacy engine and, when that
    // Init fails, retries with LSTM.
    const bool started = request.recognitionLevel == RecognitionLevel::accurate
                             ? init(tesseract::OEM_LSTM_ONLY)
                             : init(tesseract::OEM_TESSERACT_ONLY) || init(tesseract::OEM_LSTM_ONLY);
    if (!started) {
        throw VisionError(VisionError::engineDomain, VisionError::codeEngineUnavailable,
                          "No text recognition data for \"" + languages + "\" in " + dataPath + ".");
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
    const auto pixels = overWhite(image);
    // Three bytes per pixel with rows packed, so each row is width × 3 bytes.
    api.SetImage(pixels.data(), image.width, image.height, 3, image.width * 3);
    if (api.Recognize(nullptr) != 0) {
        throw VisionError(VisionError::engineDomain, VisionError::codeRequestFailed, "Text recognition failed.");
    }

    std::vector<TextObservation> observations;
    // A null iterator means there are no results, and the list stays empty.
    std::unique_ptr<tesseract::ResultIterator> line(api.GetIterator());
    if (!line) return observations;
    const double width = image.width;
    const double height = image.height;
    do {
        // Inside the do-while, continue jumps to the Next call, so lines that are empty or have no
        // box still advance the iterator.
        if (line->Empty(tesseract::RIL_TEXTLINE)) continue;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        if (!line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) continue;
        TextObservation observation;
        // Tesseract's boxes are in pixels from the top left, so y is flipped to the lower edge. In
        // a 200 × 100 image, left 20, top 10, right 120, bottom 40 gives x 0.1, y 0.6, width 0.5,
        // height 0.3.
        observation.boundingBox = {left / width, 1.0 - bottom / height, (right - left) / width,
                                   (bottom - top) / height};
        std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
        std::string recognised = trimmedLine(text.get());
        // A line that is blank after trimming keeps its box but has no candidate.
        if (!recognised.empty()) {
            // Tesseract's confidence of 0 to 100 is scaled to 0 to 1 and clamped: 87.5 gives
            // 0.875.
            const float confidence = std::clamp(line->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
            observation.topCandidate = TextCandidate{std::move(recognised), confidence};
        }
        observations.push_back(std::move(observation));
    } while (line->Next(tesseract::RIL_TEXTLINE));
    return observations;
}

// The image is ignored and the result is always empty.
std::vector<VisionEngine::FeaturePrintObservation> LinuxVisionEngine::performFeaturePrint(const BitmapImage&) {
    return {};
}

// Both images are ignored and the result is always empty.
std::vector<VisionEngine::TranslationAlignmentObservation> LinuxVisionEngine::performTranslationalRegistration(
    const BitmapImage&, const BitmapImage&) {
    return {};
}

}  // namespace vexo::platform
