/*
 * Assembles the header row from left to right: brand mark, a two-line title block, the feedback
 * button, the HUD chip and the pause button. The constructor only builds and wires widgets.
 * `refresh` sets every value that depends on data (score pill, clock, subtitle, chip state, pause
 * symbol) from a PopoverHeaderPresenter model built from the view model's snapshot, config,
 * hardware profile, pause state and language. Clicks call the view model's toggles directly, and
 * the header shows the new state only once `refresh` runs again.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderBar.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverCapsule.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

PopoverHeaderBar::PopoverHeaderBar(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 10, 13, 10);
    row->setSpacing(8);
    row->addWidget(new VexoBrandMark(18, VexoBrandMarkStyle::currentApp(), this), 0, Qt::AlignVCenter);

    // Title row on top and subtitle beneath with no gap. The title row's trailing stretch keeps
    // the pill and clock pressed against the title.
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* title = new PopoverText(VexoFonts::system(13.5, QFont::Bold), VexoGlassTokens::textPrimary(), this);
    title->setText("VexoKesra");
    titleRow->addWidget(title, 0, Qt::AlignVCenter);
    scorePill_ = new PopoverCapsule(VexoFonts::monospaced(9.5, QFont::Bold), QMarginsF(5, 1, 5, 1), this);
    titleRow->addWidget(scorePill_, 0, Qt::AlignVCenter);
    clock_ = new PopoverText(VexoFonts::monospaced(9.5, QFont::DemiBold), VexoGlassTokens::textPrimary(), this);
    titleRow->addWidget(clock_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    subtitle_ = new PopoverText(VexoFonts::system(9.5), VexoGlassTokens::textMuted(), this);
    subtitle_->setCompressible(true);
    titles->addWidget(subtitle_);
    // Stretch 1 gives the title block all spare width, which pushes the feedback button, chip and
    // pause button to the right edge.
    row->addLayout(titles, 1);

    // The feedback button receives the language only here. `refresh` never updates it.
    feedback_ = new VexoFeedbackButton("VexoKesra", VexoAppVersion::current(VexoBundle::main(), "1.0.0", "1.0"),
                                       VexoFeedbackKind::feature, viewModel_.language(),
                                       VexoFeedbackButtonStyle::compactIcon, std::nullopt, {}, this);
    row->addWidget(feedback_, 0, Qt::AlignVCenter);

    PopoverButton::Look chip;
    chip.chrome = PopoverButton::Chrome::glass;
    chip.font = VexoFonts::system(10.5, QFont::DemiBold);
    hudChip_ = new PopoverButton(chip, this);
    row->addWidget(hudChip_, 0, Qt::AlignVCenter);
    // The pause button copies the chip's glass look and changes only the font weight to regular.
    PopoverButton::Look pause = chip;
    pause.font = VexoFonts::system(10.5);
    pauseButton_ = new PopoverButton(pause, this);
    row->addWidget(pauseButton_, 0, Qt::AlignVCenter);

    connect(hudChip_, &QAbstractButton::clicked, this, [this] { viewModel_.toggleHUDVisible(); });
    connect(pauseButton_, &QAbstractButton::clicked, this, [this] { viewModel_.togglePause(); });
    refresh();
}

void PopoverHeaderBar::refresh() {
    const auto model = PopoverHeaderPresenter::present(viewModel_.snapshot(), viewModel_.config(),
                                                       viewModel_.hardwareProfile(), viewModel_.isPaused(),
                                                       viewModel_.language());
    // The pill draws its text in the full score colour over a 24%-opaque fill of that same colour,
    // so a score of 85 shows success text on a translucent success capsule.
    QColor pillFill = model.scoreColor;
    pillFill.setAlphaF(0.24f);
    scorePill_->set(QString::fromStdString(model.scoreText), model.scoreColor, pillFill);
    // With no clock text the clock is hidden, and its text and colour are left untouched, so it
    // keeps its last value until shown again.
    clock_->setVisible(model.clockText.has_value());
    if (model.clockText) {
        clock_->setText(QString::fromStdString(*model.clockText));
        clock_->setColor(model.accent);
    }
    subtitle_->setText(QString::fromStdString(model.subtitle));
    // Copying the whole Look and writing it back keeps the chip's chrome and font while only
    // isActive changes.
    auto chip = hudChip_->look();
    chip.isActive = model.hudChipIsActive;
    hudChip_->setLook(chip);
    hudChip_->setSymbol(QString::fromStdString(model.hudChipSymbol));
    hudChip_->setTitle(QString::fromStdString(model.hudChipTitle));
    pauseButton_->setSymbol(QString::fromStdString(model.pauseSymbol));
    pauseButton_->setToolTip(QString::fromStdString(model.pauseToolTip));
}

}  // namespace vexo
