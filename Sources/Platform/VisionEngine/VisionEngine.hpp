#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/VisionEngine/BitmapImage.hpp"

namespace vexo::platform {

/// Image analysis requests: text recognition, feature prints and translational registration.
/// Requests block the calling thread and throw VisionError when they fail.
class VisionEngine {
public:
    enum class RecognitionLevel { accurate, fast };

    struct ComputeDevice {
        std::string name;
        bool isCPU = false;
        bool operator==(const ComputeDevice&) const = default;
    };

    struct TextRecognitionRequest {
        RecognitionLevel recognitionLevel = RecognitionLevel::accurate;
        bool usesLanguageCorrection = true;
        bool automaticallyDetectsLanguage = true;
        /// Language codes ("en", "en-US", "tr"…) in order of preference.
        std::vector<std::string> recognitionLanguages;
        /// The device of the main compute stage; absent lets the engine choose.
        std::optional<ComputeDevice> mainStageDevice;
        bool operator==(const TextRecognitionRequest&) const = default;
    };

    /// Normalised image coordinates: 0 to 1 on both axes, origin at the lower left.
    struct NormalizedRect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool operator==(const NormalizedRect&) const = default;
    };

    struct TextCandidate {
        std::string string;
        /// 0 to 1.
        float confidence = 0;
        bool operator==(const TextCandidate&) const = default;
    };

    struct TextObservation {
        NormalizedRect boundingBox;
        /// The best candidate; absent when the engine has none for this region.
        std::optional<TextCandidate> topCandidate;
        bool operator==(const TextObservation&) const = default;
    };

    struct FeaturePrintObservation {
        std::vector<float> elements;
        bool operator==(const FeaturePrintObservation&) const = default;
    };

    struct TranslationAlignmentObservation {
        double translationX = 0;
        double translationY = 0;
        bool operator==(const TranslationAlignmentObservation&) const = default;
    };

    virtual ~VisionEngine() = default;

    /// The devices requests can run on.
    virtual std::vector<ComputeDevice> supportedComputeDevices() = 0;
    /// Observations in reading order.
    virtual std::vector<TextObservation> performTextRecognition(const TextRecognitionRequest& request,
                                                                const BitmapImage& image) = 0;
    virtual std::vector<FeaturePrintObservation> performFeaturePrint(const BitmapImage& image) = 0;
    /// How far `image` is shifted against `target`.
    virtual std::vector<TranslationAlignmentObservation> performTranslationalRegistration(
        const BitmapImage& image, const BitmapImage& target) = 0;
};

}  // namespace vexo::platform
