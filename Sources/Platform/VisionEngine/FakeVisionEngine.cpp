/*
 * Records each text request and answers it from the front of the scripted queue. Feature prints
 * and registrations return their fixed lists, whatever the images.
 */
#include "Platform/VisionEngine/FakeVisionEngine.hpp"

namespace vexo::platform {

std::vector<VisionEngine::TextObservation> FakeVisionEngine::performTextRecognition(
    const TextRecognitionRequest& request, const BitmapImage&) {
    textRequests.push_back(request);
    if (textAnswers.empty()) return {};
    TextAnswer answer = std::move(textAnswers.front());
    textAnswers.pop_front();
    // The error is thrown only after the request is recorded and its answer dequeued, so the next
    // call gets the following answer.
    if (answer.error) throw *answer.error;
    return answer.observations;
}

std::vector<VisionEngine::FeaturePrintObservation> FakeVisionEngine::performFeaturePrint(const BitmapImage&) {
    return featurePrints;
}

std::vector<VisionEngine::TranslationAlignmentObservation> FakeVisionEngine::performTranslationalRegistration(
    const BitmapImage&, const BitmapImage&) {
    return alignments;
}

}  // namespace vexo::platform
