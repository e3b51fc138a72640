#pragma once

#include <QWidget>

namespace vexo {

class KesraStudioViewModel;
class PopoverButton;
class PopoverCapsule;
class PopoverText;
class VexoFeedbackButton;

/// The popover's header row: brand mark, title with the health pill and the P-core clock, the
/// machine line, the feedback button, the HUD chip and the pause button.
class PopoverHeaderBar : public QWidget {
public:
    explicit PopoverHeaderBar(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    PopoverButton& hudChip() const { return *hudChip_; }
    PopoverButton& pauseButton() const { return *pauseButton_; }
    PopoverCapsule& scorePill() const { return *scorePill_; }
    PopoverText& clockText() const { return *clock_; }
    PopoverText& subtitle() const { return *subtitle_; }
    VexoFeedbackButton& feedbackButton() const { return *feedback_; }

private:
    KesraStudioViewModel& viewModel_;
    PopoverCapsule* scorePill_;
    PopoverText* clock_;
    PopoverText* subtitle_;
    VexoFeedbackButton* feedback_;
    PopoverButton* hudChip_;
    PopoverButton* pauseButton_;
};

}  // namespace vexo
