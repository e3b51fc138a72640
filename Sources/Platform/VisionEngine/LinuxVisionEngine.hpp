#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/VisionEngine/VisionEngine.hpp"

namespace vexo::platform {

/// Text recognition with Tesseract, reading its language data ("<code>.traineddata") from a
/// folder. The accurate level runs the neural line recogniser; the fast level runs the older
/// character classifier where the language data carries it, and the neural one otherwise.
/// Tesseract runs on the CPU only, so that is the one device listed. Feature prints and image
/// registration have no engine here: those requests find nothing.
class LinuxVisionEngine : public VisionEngine {
public:
    /// Reads the language data from $TESSDATA_PREFIX, else from Debian's Tesseract data folder.
    LinuxVisionEngine();
    explicit LinuxVisionEngine(std::filesystem::path dataDirectory);

    static std::shared_ptr<LinuxVisionEngine> shared();

    /// Tesseract's name of the language data for a language code ("en-US" → "eng",
    /// "zh-Hant" → "chi_tra"); a code that already names language data is kept; empty when unknown.
    static std::string dataName(const std::string& languageCode);

    std::vector<ComputeDevice> supportedComputeDevices() override;
    /// Recognises in the requested languages whose data is installed, in English when none is.
    /// Fails with VisionError (engine domain) for an invalid image, missing language data or a
    /// failed recognition.
    std::vector<TextObservation> performTextRecognition(const TextRecognitionRequest& request,
                                                        const BitmapImage& image) override;
    std::vector<FeaturePrintObservation> performFeaturePrint(const BitmapImage& image) override;
    std::vector<TranslationAlignmentObservation> performTranslationalRegistration(const BitmapImage& image,
                                                                                  const BitmapImage& target) override;

private:
    std::string languagesFor(const TextRecognitionRequest& request) const;

    std::filesystem::path dataDirectory_;
};

}  // namespace vexo::platform
