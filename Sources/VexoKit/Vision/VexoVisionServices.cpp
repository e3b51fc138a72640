#include "VexoKit/Vision/VexoVisionServices.hpp"

#include "Platform/VisionEngine/LinuxVisionEngine.hpp"

namespace vexo {

namespace {

using Level = platform::VisionEngine::RecognitionLevel;

VexoOCRResult recognitionPass(const platform::BitmapImage& image, const std::vector<std::string>& languages,
                              Level level, bool cpuOnly, platform::VisionEngine& engine) {
    platform::VisionEngine::TextRecognitionRequest request;
    request.recognitionLevel = level;
    request.usesLanguageCorrection = true;
    request.automaticallyDetectsLanguage = true;
    request.recognitionLanguages = languages;
    if (cpuOnly) {
        for (const auto& device : engine.supportedComputeDevices()) {
            if (device.isCPU) {
                request.mainStageDevice = device;
                break;
            }
        }
    }
    VexoOCRResult result;
    for (auto& observation : engine.performTextRecognition(request, image)) {
        if (!observation.topCandidate) continue;
        result.lines.push_back({std::move(observation.topCandidate->string), observation.boundingBox,
                                observation.topCandidate->confidence});
    }
    return result;
}

}  // namespace

platform::VisionEngine& VexoVisionServices::defaultEngine() {
    return *platform::LinuxVisionEngine::shared();
}

VexoOCRResult VexoVisionServices::recognizeText(const platform::BitmapImage& image,
                                                const std::vector<std::string>& languages, bool accurate,
                                                platform::VisionEngine& engine) {
    const Level chosen = accurate ? Level::accurate : Level::fast;
    try {
        return recognitionPass(image, languages, chosen, false, engine);
    } catch (const platform::VisionError&) {
    }
    try {
        return recognitionPass(image, languages, chosen, true, engine);
    } catch (const platform::VisionError&) {
    }
    return recognitionPass(image, languages, Level::fast, true, engine);
}

platform::VisionEngine::FeaturePrintObservation VexoVisionServices::featurePrint(const platform::BitmapImage& image,
                                                                                 platform::VisionEngine& engine) {
    auto observations = engine.performFeaturePrint(image);
    if (observations.empty()) {
        throw platform::VisionError(errorDomain, 1, "Could not compute image feature print.");
    }
    return std::move(observations.front());
}

std::array<double, 2> VexoVisionServices::translationalOffset(const platform::BitmapImage& from,
                                                              const platform::BitmapImage& to,
                                                              platform::VisionEngine& engine) {
    const auto observations = engine.performTranslationalRegistration(from, to);
    if (observations.empty()) return {0.0, 0.0};
    return {observations.front().translationX, observations.front().translationY};
}

}  // namespace vexo
