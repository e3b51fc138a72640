#pragma once

#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoFeedbackKind.hpp"
#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButtonStyle.hpp"
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"

namespace vexo {

/// Invites the user to report a problem or share an idea: pressing it opens the maker's web
/// feedback form for the application, its version, the kind and the language in the browser.
/// It keeps nothing between presses.
class VexoFeedbackButton : public VexoGlassSymbolButton {
public:
    static constexpr const char* kSymbolName = "bubble.left.and.exclamationmark.bubble.right";
    static constexpr qreal kCompactHorizontalInset = 6.5;
    static constexpr qreal kCompactVerticalInset = 3;
    static constexpr double kCompactSymbolPoints = 10;

    /// `openURL` receives the form's address (default: the desktop's browser).
    VexoFeedbackButton(std::string appName, VexoAppVersion version, VexoFeedbackKind kind, VexoLanguage language,
                       VexoFeedbackButtonStyle style, std::optional<std::string> baseURL,
                       VexoURLOpener::Open openURL = {}, QWidget* parent = nullptr);

    VexoFeedbackButtonStyle feedbackStyle() const { return style_; }
    /// "Listening to you — Report a bug or share an idea" in the language: hover help and, for
    /// the compact look, the accessible name.
    static QString hintText(VexoLanguage language);
    /// "Send Feedback & Ideas" in the language.
    static QString pillTitle(VexoLanguage language);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hitButton(const QPoint& position) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string appName_;
    VexoAppVersion version_;
    VexoFeedbackKind kind_;
    VexoLanguage language_;
    VexoFeedbackButtonStyle style_;
    std::optional<std::string> baseURL_;
    VexoURLOpener::Open openURL_;
};

}  // namespace vexo
