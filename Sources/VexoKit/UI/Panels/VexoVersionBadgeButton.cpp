/*
 * Shows the application's version badge, optionally followed by the compact feedback button, and
 * opens the version and logs panel in a window-modal sheet when the badge is clicked. The badge is
 * an inner button that draws nothing itself: a VexoVersionBadge child paints the capsule and
 * supplies the size. Each present() builds a new QDialog and VexoVersionAndLogsView and keeps both
 * in QPointers. Because the dialog deletes itself on close, those pointers empty on their own, and
 * isPresented(), presentedPanel() and dismiss() read that state.
 */
#include "VexoKit/UI/Panels/VexoVersionBadgeButton.hpp"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>

#include "VexoKit/Cloud/VexoFeedbackKind.hpp"
#include "VexoKit/Design/VexoVersionBadge.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/Panels/VexoVersionLogsPresenter.hpp"

namespace vexo {

namespace {

/// The badge as a plain button: the capsule itself.
class BadgeButton : public QAbstractButton {
public:
    // The badge child is parented to this button, so it is destroyed with it. Its text is copied
    // into the button's own text, so text() matches the capsule.
    BadgeButton(const VexoAppVersion& version, bool showBuild, QWidget* parent)
        : QAbstractButton(parent),
          badge_(new VexoVersionBadge(QString::fromStdString(version.shortVersion),
                                      QString::fromStdString(version.buildNumber), showBuild, this)) {
        // Clicks pass through the painting child to this button, which is the widget that emits
        // clicked.
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setText(badge_->text());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // Starts at the badge's own size. resizeEvent then stretches the child over the whole
        // button.
        resize(sizeHint());
    }

    QSize sizeHint() const override { return badge_->sizeHint(); }

protected:
    // Keeps the capsule covering the button after every resize, including the one made in the
    // constructor.
    void resizeEvent(QResizeEvent*) override { badge_->setGeometry(rect()); }
    // Draws nothing. All visible content comes from the child badge lying on top.
    void paintEvent(QPaintEvent*) override {}

private:
    VexoVersionBadge* badge_;
};

}  // namespace

VexoVersionBadgeButton::VexoVersionBadgeButton(std::string appName, VexoAppVersion version,
                                               std::shared_ptr<VexoAppLogger> logger, VexoProductPalette palette,
                                               VexoLanguage language, bool showBuild, bool showFeedbackButton,
                                               VexoVersionAndLogsView::Environment environment, QWidget* parent)
    : QWidget(parent),
      appName_(std::move(appName)),
      version_(std::move(version)),
      logger_(logger ? std::move(logger) : VexoAppLogger::shared(appName_)),
      palette_(palette),
      language_(language),
      environment_(std::move(environment)) {
    // The layout direction is inherited by the children, so a right-to-left language puts the
    // feedback button on the left of the badge.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    badge_ = new BadgeButton(version_, showBuild, this);
    badge_->setObjectName("versionBadgeButton");
    // The tooltip always carries the build number, even when showBuild leaves it off the badge. It
    // also serves as the accessible name.
    badge_->setToolTip(helpText(version_, language_));
    badge_->setAccessibleName(badge_->toolTip());
    // Capturing this is bounded by the context object: Qt drops the connection when this widget is
    // destroyed.
    connect(badge_, &QAbstractButton::clicked, this, [this] { present(); });
    layout->addWidget(badge_, 0, Qt::AlignVCenter);
    if (showFeedbackButton) {
        feedback_ = new VexoFeedbackButton(appName_, version_, VexoFeedbackKind::feature, language_,
                                           VexoFeedbackButtonStyle::compactIcon, std::nullopt, environment_.openURL, this);
        feedback_->setObjectName("feedbackButton");
        layout->addWidget(feedback_, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// For example, shortVersion "1.2.0" and buildNumber "103" give "v1.2.0 (103)", which is embedded
// in the sentence vexoText picks for the language.
QString VexoVersionBadgeButton::helpText(const VexoAppVersion& version, VexoLanguage language) {
    const std::string shown = "v" + version.shortVersion + " (" + version.buildNumber + ")";
    return QString::fromStdString(vexoText("Version " + shown + " — Click to view Release History & Logs",
                                           "Sürüm " + shown + " — Sürüm Geçmişi ve Logları görmek için tıklayın",
                                           language));
}

bool VexoVersionBadgeButton::isPresented() const {
    // The dialog deletes itself when closed, so the QPointer then reads null. A sheet that is
    // alive but hidden also counts as not presented.
    const QDialog* sheet = sheet_.data();
    return sheet != nullptr && !sheet->isHidden();
}

// panel_ may still point at the panel of a hidden but living sheet, so it is returned only while
// the sheet is shown.
VexoVersionAndLogsView* VexoVersionBadgeButton::presentedPanel() const { return isPresented() ? panel_.data() : nullptr; }

void VexoVersionBadgeButton::present() {
    // Clicks while the sheet is shown do nothing, so this widget shows at most one sheet at a
    // time.
    if (isPresented()) return;
    // A new sheet and panel every time: the filter, Copy and the data start afresh.
    auto* sheet = new QDialog(window());
    // Deleting on close also deletes the panel child and clears both sheet_ and panel_. The parent
    // is the top-level window, so window modality blocks that window.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(QString::fromStdString(VexoVersionLogsPresenter::headerTitle(appName_, language_)));
    sheet->setMinimumSize(kSheetMinimumSize);
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The close callback holds a QPointer rather than the raw dialog, so a call that arrives after
    // the dialog is gone does nothing.
    QPointer<QDialog> guard(sheet);
    auto* panel = new VexoVersionAndLogsView(appName_, version_, logger_, palette_, language_, {},
                                             [guard] {
                                                 if (guard) guard->close();
                                             },
                                             environment_, sheet);
    panel->setObjectName("versionAndLogsPanel");
    layout->addWidget(panel);
    // Recorded before open(), so isPresented() is true as soon as the sheet shows.
    sheet_ = sheet;
    panel_ = panel;
    sheet->resize(kSheetMinimumSize);
    // open() shows the dialog window-modally and returns at once, unlike exec(), so present() does
    // not block.
    sheet->open();
}

void VexoVersionBadgeButton::dismiss() {
    // Closing leads to deletion through WA_DeleteOnClose. With no living sheet, nothing happens.
    if (sheet_) sheet_->close();
}

}  // namespace vexo
