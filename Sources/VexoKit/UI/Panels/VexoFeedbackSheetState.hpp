/*
 * A value holder for the feedback form. Every setter funnels through one compare-then-store
 * helper, so a listener on `changed` reads the new value back from the getters and hears nothing
 * when a set changes nothing.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "VexoKit/Cloud/VexoFeedbackKind.hpp"
#include "VexoKit/Cloud/VexoFeedbackReceipt.hpp"
#include "VexoKit/Cloud/VexoFeedbackScreenshot.hpp"

namespace vexo {

/// What the feedback sheet's form holds. Every assignment of a different value announces
/// `changed` after storing it. Main thread only.
class VexoFeedbackSheetState : public QObject {
    Q_OBJECT

public:
    VexoFeedbackKind kind() const { return kind_; }
    const std::string& email() const { return email_; }
    const std::string& senderName() const { return senderName_; }
    const std::string& subject() const { return subject_; }
    const std::string& message() const { return message_; }
    /// In the order added; never more than five.
    const std::vector<VexoFeedbackScreenshot>& screenshots() const { return screenshots_; }
    bool isSubmitting() const { return isSubmitting_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    const std::optional<std::string>& statusHint() const { return statusHint_; }
    const std::optional<VexoFeedbackReceipt>& receipt() const { return receipt_; }

    void setKind(VexoFeedbackKind kind) { assign(kind_, kind); }
    void setEmail(std::string email) { assign(email_, std::move(email)); }
    void setSenderName(std::string name) { assign(senderName_, std::move(name)); }
    void setSubject(std::string subject) { assign(subject_, std::move(subject)); }
    void setMessage(std::string message) { assign(message_, std::move(message)); }
    // The whole list is compared element by element, so handing back an equal list of screenshots
    // emits nothing.
    void setScreenshots(std::vector<VexoFeedbackScreenshot> screenshots) { assign(screenshots_, std::move(screenshots)); }
    void setSubmitting(bool submitting) { assign(isSubmitting_, submitting); }
    void setErrorMessage(std::optional<std::string> message) { assign(errorMessage_, std::move(message)); }
    void setStatusHint(std::optional<std::string> hint) { assign(statusHint_, std::move(hint)); }
    void setReceipt(std::optional<VexoFeedbackReceipt> receipt) { assign(receipt_, std::move(receipt)); }

signals:
    // Carries no payload: listeners re-read the getters they need. Setting three fields that all
    // differ emits three times, one per store.
    void changed();

private:
    // Works for any field whose type compares with `==` against the incoming value, including the
    // optional fields compared against another optional.
    template <class T, class V>
    void assign(T& field, V&& value) {
        if (field == value) return;
        // The value is forwarded only after the comparison, so a moved-in argument is never
        // compared after being moved from.
        field = std::forward<V>(value);
        emit changed();
    }

    // A fresh form starts on the feature topic with empty text, no screenshots, not submitting,
    // and no error, hint or receipt.
    VexoFeedbackKind kind_ = VexoFeedbackKind::feature;
    std::string email_;
    std::string senderName_;
    std::string subject_;
    std::string message_;
    std::vector<VexoFeedbackScreenshot> screenshots_;
    bool isSubmitting_ = false;
    std::optional<std::string> errorMessage_;
    std::optional<std::string> statusHint_;
    std::optional<VexoFeedbackReceipt> receipt_;
};

}  // namespace vexo
