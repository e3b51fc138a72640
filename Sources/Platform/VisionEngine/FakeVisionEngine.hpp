#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "Platform/VisionEngine/VisionEngine.hpp"
#include "Platform/VisionEngine/VisionError.hpp"

namespace vexo::platform {

/// Scripted image requests for tests. Each text recognition is recorded in `textRequests` and
/// answers the next entry of `textAnswers` (a VisionError is thrown); an empty queue answers no
/// observations. Feature prints and registrations answer their fixed lists.
class FakeVisionEngine : public VisionEngine {
public:
    struct TextAnswer {
        std::vector<TextObservation> observations;
        std::optional<VisionError> error;
    };

    std::vector<ComputeDevice> supportedComputeDevices() override { return computeDevices; }
    std::vector<TextObservation> performTextRecognition(const TextRecognitionRequest& request,
                                                        const BitmapImage& image) override;
    std::vector<FeaturePrintObservation> performFeaturePrint(const BitmapImage& image) override;
    std::vector<TranslationAlignmentObservation> performTranslationalRegistration(const BitmapImage& image,
                                                                                  const BitmapImage& target) override;

    std::vector<ComputeDevice> computeDevices;
    std::deque<TextAnswer> textAnswers;
    std::vector<TextRecognitionRequest> textRequests;
    std::vector<FeaturePrintObservation> featurePrints;
    std::vector<TranslationAlignmentObservation> alignments;
};

}  // namespace vexo::platform
