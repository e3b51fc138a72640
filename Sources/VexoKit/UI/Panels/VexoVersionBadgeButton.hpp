#pragma once

#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "VexoKit/UI/Panels/VexoVersionAndLogsView.hpp"

class QAbstractButton;
class QDialog;

namespace vexo {

class VexoFeedbackButton;

/// An application's version badge for a header or footer: pressing it opens the version and logs
/// panel in a sheet of its own (720 × 560 at least), optionally followed 5 points further by the
/// compact feedback button. Each opening makes a new panel, read afresh.
class VexoVersionBadgeButton : public QWidget {
public:
    static constexpr int kSpacing = 5;
    static constexpr QSize kSheetMinimumSize{720, 560};

    /// Without a logger, the process-wide logger of `appName`.
    VexoVersionBadgeButton(std::string appName, VexoAppVersion version, std::shared_ptr<VexoAppLogger> logger,
                           VexoProductPalette palette, VexoLanguage language, bool showBuild, bool showFeedbackButton,
                           VexoVersionAndLogsView::Environment environment = {}, QWidget* parent = nullptr);

    /// "Version v1.2.0 (103) — Click to view Release History & Logs" in the language; always with
    /// the build number.
    static QString helpText(const VexoAppVersion& version, VexoLanguage language);

    QAbstractButton* badgeButton() const { return badge_; }
    /// The compact feedback button, when shown.
    VexoFeedbackButton* feedbackButton() const { return feedback_; }
    const std::shared_ptr<VexoAppLogger>& logger() const { return logger_; }

    /// Whether the sheet is shown, and the sheet's panel while it is.
    bool isPresented() const;
    VexoVersionAndLogsView* presentedPanel() const;
    void present();
    void dismiss();

private:
    std::string appName_;
    VexoAppVersion version_;
    std::shared_ptr<VexoAppLogger> logger_;
    VexoProductPalette palette_;
    VexoLanguage language_;
    VexoVersionAndLogsView::Environment environment_;
    QAbstractButton* badge_ = nullptr;
    VexoFeedbackButton* feedback_ = nullptr;
    QPointer<QDialog> sheet_;
    QPointer<VexoVersionAndLogsView> panel_;
};

}  // namespace vexo
