/*
 * Declares the USB-C power and charge card widget. It is built against a view model held by
 * reference and exposes the controls it owns through read-only accessors. Four private build
 * helpers each return one section's container widget, and makePort returns one port row's widget
 * group. The card keeps the pointers in its fields and may hold one presenter model in model_.
 * refresh() is the single public operation besides construction.
 */
#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/USBCChargePresenter.hpp"

class QHBoxLayout;

namespace vexo {

class KesraCheckBox;
class HardwareStepSlider;
class KesraCapsuleBadge;
class KesraGlassButton;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolLabel;
class KesraTextLabel;
class MemoryStorageTile;

/// The USB-C power and charge card: adapter and battery figures, the USB-C ports handing out
/// power, the cells' balance, the charge coach row and the hardware charge limiter. Switches,
/// sliders and the heat guard write the configuration; top-up, pause and resume call the view
/// model's charge commands, which choose how the charge is paused or resumed.
class USBCAndChargeCoachCard : public QWidget {
public:
    // One port row's widgets. They mirror the symbol, title, detail and watts strings of
    // USBCChargePresenter::Port, and every pointer starts out null.
    struct PortWidgets {
        QWidget* root = nullptr;
        KesraSymbolLabel* icon = nullptr;
        KesraTextLabel* title = nullptr;
        KesraTextLabel* detail = nullptr;
        KesraTextLabel* watts = nullptr;
    };

    // The view model is kept by reference, so it must outlive the card.
    explicit USBCAndChargeCoachCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    KesraSymbolLabel* title() const { return title_; }
    KesraCapsuleBadge* thermalBadge() const { return thermalBadge_; }
    // The vector accessors return const references, so a caller that keeps one sees later changes
    // to the card's lists.
    const std::vector<MemoryStorageTile*>& tiles() const { return tiles_; }
    QWidget* portsSection() const { return portsSection_; }
    const std::vector<PortWidgets>& ports() const { return ports_; }
    QWidget* cellsSection() const { return cellsSection_; }
    KesraTextLabel* cellStatus() const { return cellStatus_; }
    KesraTextLabel* coachDescription() const { return coachDescription_; }
    QWidget* coachTarget() const { return coachTarget_; }
    HardwareStepSlider* coachSlider() const { return coachSlider_; }
    KesraSwitchToggle* coachSwitch() const { return coachSwitch_; }
    KesraCapsuleBadge* capabilityBadge() const { return capabilityBadge_; }
    KesraCapsuleBadge* pausedBadge() const { return pausedBadge_; }
    KesraSwitchToggle* guardSwitch() const { return guardSwitch_; }
    KesraTextLabel* capabilityDescription() const { return description_; }
    QWidget* limiterControls() const { return controls_; }
    KesraTextLabel* limitText() const { return limitText_; }
    HardwareStepSlider* limitSlider() const { return limitSlider_; }
    KesraTextLabel* sailing() const { return sailing_; }
    KesraCheckBox* heatGuard() const { return heatGuard_; }
    KesraGlassButton* topUpButton() const { return topUp_; }
    KesraGlassButton* pauseButton() const { return pause_; }
    KesraGlassButton* resumeButton() const { return resume_; }
    KesraTextLabel* message() const { return message_; }

private:
    QWidget* buildPorts(QWidget* parent);
    QWidget* buildCells(QWidget* parent);
    QWidget* buildCoach(QWidget* parent);
    QWidget* buildLimiter(QWidget* parent);
    PortWidgets makePort();

    // A reference member: the card cannot be copy-assigned, and it always talks to the view model
    // it was built with.
    KesraStudioViewModel& viewModel_;
    KesraSymbolLabel* title_ = nullptr;
    KesraCapsuleBadge* thermalBadge_ = nullptr;
    std::vector<MemoryStorageTile*> tiles_;
    QWidget* portsSection_ = nullptr;
    KesraTextLabel* portsHeading_ = nullptr;
    KesraTextLabel* portsTotal_ = nullptr;
    QWidget* portsGrid_ = nullptr;
    std::vector<PortWidgets> ports_;
    QWidget* cellsSection_ = nullptr;
    KesraSymbolLabel* cellsTitle_ = nullptr;
    QHBoxLayout* chipsRow_ = nullptr;
    // One badge per chip string; USBCChargePresenter::Cells::chips can hold any number of entries,
    // one per reported cell voltage.
    std::vector<KesraCapsuleBadge*> chips_;
    KesraTextLabel* cellStatus_ = nullptr;
    KesraTextLabel* coachTitle_ = nullptr;
    KesraTextLabel* coachDescription_ = nullptr;
    QWidget* coachTarget_ = nullptr;
    KesraTextLabel* coachTargetText_ = nullptr;
    HardwareStepSlider* coachSlider_ = nullptr;
    KesraSwitchToggle* coachSwitch_ = nullptr;
    KesraSymbolLabel* limiterTitle_ = nullptr;
    KesraCapsuleBadge* capabilityBadge_ = nullptr;
    KesraCapsuleBadge* pausedBadge_ = nullptr;
    KesraSwitchToggle* guardSwitch_ = nullptr;
    KesraTextLabel* description_ = nullptr;
    QWidget* controls_ = nullptr;
    KesraTextLabel* limitText_ = nullptr;
    HardwareStepSlider* limitSlider_ = nullptr;
    KesraTextLabel* sailing_ = nullptr;
    KesraCheckBox* heatGuard_ = nullptr;
    KesraGlassButton* topUp_ = nullptr;
    KesraGlassButton* pause_ = nullptr;
    KesraGlassButton* resume_ = nullptr;
    KesraTextLabel* message_ = nullptr;
    // Empty from construction until a model is stored; Model has operator==, so a stored model can
    // be compared with a new one.
    std::optional<USBCChargePresenter::Model> model_;
};

}  // namespace vexo
