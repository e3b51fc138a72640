/*
 * Renders feedback failures as English or Turkish text. The constructor computes the English text
 * once and keeps it in english_, so what() can return a pointer that stays valid as long as the
 * error object lives. description() renders again on every call, in the language asked for or the
 * current interface language.
 */
#include "VexoKit/Cloud/VexoFeedbackError.hpp"

#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

VexoFeedbackError::VexoFeedbackError(Kind kind, int limit, std::string detail)
    : kind_(kind), limit_(limit), detail_(std::move(detail)) {
    // This must come after the member initialisers, because description() reads kind_, limit_ and
    // detail_.
    english_ = description(VexoLanguage::en);
}

std::string VexoFeedbackError::description() const { return description(VexoLanguage::current()); }

std::string VexoFeedbackError::description(VexoLanguage language) const {
    // limit_ matters only for the two screenshot kinds; the other cases ignore `number`.
    const std::string number = std::to_string(limit_);
    switch (kind_) {
        case Kind::tooManyScreenshots:
            return vexoText("You can attach up to " + number + " screenshots.",
                            "En fazla " + number + " ekran görüntüsü ekleyebilirsiniz.", language);
        case Kind::screenshotTooLarge:
            return vexoText("Each screenshot must be smaller than " + number + " MB.",
                            "Her ekran görüntüsü en fazla " + number + " MB olabilir.", language);
        case Kind::serverRejected:
            // The server's text is shown unchanged in either language.
            return detail_;
        case Kind::networkFailure: {
            // The host named is the one siteDomain() derives from the built-in default base
            // address.
            const std::string host = VexoFeedbackService::siteDomain();
            return vexoText("Could not reach " + host + " (" + detail_ +
                                "). You can open the feedback page in your browser instead.",
                            host + " adresine ulaşılamadı (" + detail_ +
                                "). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.",
                            language);
        }
        case Kind::invalidEndpoint:
            return vexoText("Feedback server address could not be resolved.",
                            "Geri bildirim sunucu adresi çözümlenemedi.", language);
        case Kind::invalidEmail:
            return vexoText("Please enter a valid email address.", "Lütfen geçerli bir e-posta adresi girin.", language);
        case Kind::messageTooShort:
            // The 10 in these texts matches the minimum that submit() checks in grapheme clusters.
            return vexoText("Please write a bit more detail (at least 10 characters).",
                            "Lütfen en az 10 karakterlik kısa bir açıklama yazın.", language);
    }
    return {};
}

}  // namespace vexo
