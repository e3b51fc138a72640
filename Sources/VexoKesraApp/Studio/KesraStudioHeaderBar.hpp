#pragma once

#include <QWidget>

#include "VexoKesraApp/Studio/KesraStudioHeaderPresenter.hpp"

class QHBoxLayout;
class QScrollArea;

namespace vexo {

class KesraCapsuleButton;
class KesraCapsuleLabel;
class KesraGlassButton;
class KesraStudioStatsCapsule;
class KesraStudioViewModel;
class VexoFeedbackButton;
class VexoLanguageMenuButton;
class VexoVirtualMemoryHeaderPill;

/// The Studio window's header row, leading to trailing: the brand block (emblem, name, version
/// badge, chip capsule), the status row that scrolls sideways when space runs short (resume
/// frozen processes, alert count, the suite's virtual-memory pill, VexoHalt's frozen count, and
/// always the live stats capsule), and the controls (HUD switch, pause, feedback, language).
/// `refresh` re-reads the view model; the root calls it once per change.
class KesraStudioHeaderBar : public QWidget {
public:
    explicit KesraStudioHeaderBar(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    /// Where the kit's virtual-memory pill stands while VexoMemra is installed (third status item).
    QWidget* virtualMemoryPillSlot() const { return virtualMemoryPillSlot_; }
    /// The kit's feedback button (third control), made again when the language changes.
    VexoFeedbackButton* feedbackButton() const { return feedbackButton_; }

    KesraCapsuleButton* resumeButton() const { return resumeButton_; }
    KesraCapsuleButton* alertButton() const { return alertButton_; }
    KesraCapsuleButton* haltButton() const { return haltButton_; }
    KesraCapsuleLabel* chipCapsule() const { return chipCapsule_; }
    KesraStudioStatsCapsule* statsCapsule() const { return statsCapsule_; }
    KesraGlassButton* hudSwitch() const { return hudSwitch_; }
    KesraGlassButton* pauseButton() const { return pauseButton_; }
    VexoLanguageMenuButton* languageButton() const { return languageButton_; }
    /// The kit's virtual-memory pill while VexoMemra is installed, else none.
    VexoVirtualMemoryHeaderPill* virtualMemoryPill() const { return virtualMemoryPill_; }
    QScrollArea* statusRow() const { return statusRow_; }
    const KesraStudioHeaderPresenter::Model& model() const { return model_; }

private:
    KesraStudioViewModel& viewModel_;
    KesraStudioHeaderPresenter::Model model_;
    KesraCapsuleLabel* chipCapsule_;
    QScrollArea* statusRow_;
    QWidget* statusContent_;
    KesraCapsuleButton* resumeButton_;
    KesraCapsuleButton* alertButton_;
    QWidget* virtualMemoryPillSlot_;
    VexoVirtualMemoryHeaderPill* virtualMemoryPill_ = nullptr;
    KesraCapsuleButton* haltButton_;
    KesraStudioStatsCapsule* statsCapsule_;
    KesraGlassButton* hudSwitch_;
    KesraGlassButton* pauseButton_;
    QWidget* feedbackButtonSlot_;
    VexoFeedbackButton* feedbackButton_ = nullptr;
    VexoLanguage feedbackLanguage_ = VexoLanguage::en;
    VexoLanguageMenuButton* languageButton_;
};

}  // namespace vexo
