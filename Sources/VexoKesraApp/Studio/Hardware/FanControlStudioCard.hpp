#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/FanControlPresenter.hpp"

class QGridLayout;

namespace vexo {

class FanCurveCanvasView;
class HardwarePillButton;
class HardwareStepSlider;
class KesraGlassButton;
class KesraStudioViewModel;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;

/// The fan-control card: the header with "Restore Auto", the six fan modes and, in custom-curve
/// mode, the curve editor (live target and apply button, the canvas, one slider row per point).
/// Mode presses and the apply button call the view model's `applyFanControlMode`; the custom
/// curve button only stores the mode, and the sliders only store the curve. The fan buttons are
/// disabled while a fan command runs and on a machine without fans.
class FanControlStudioCard : public QWidget {
public:
    struct CurveRowWidgets {
        QWidget* root = nullptr;
        KesraTextLabel* temperature = nullptr;
        HardwareStepSlider* slider = nullptr;
        KesraTextLabel* percent = nullptr;
    };

    explicit FanControlStudioCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    KesraSymbolLabel* title() const { return title_; }
    KesraGlassButton* restoreAuto() const { return restore_; }
    const std::vector<HardwarePillButton*>& modeButtons() const { return modes_; }
    QWidget* editor() const { return editor_; }
    KesraTextLabel* liveLine() const { return liveLine_; }
    KesraSymbolButton* applyButton() const { return apply_; }
    FanCurveCanvasView* canvas() const { return canvas_; }
    const std::vector<CurveRowWidgets>& curveRows() const { return rows_; }
    KesraTextLabel* message() const { return message_; }

private:
    void pressMode(FanControlMode mode);
    void storeCurvePercent(std::size_t index, double percent);
    CurveRowWidgets makeRow(std::size_t index);

    KesraStudioViewModel& viewModel_;
    KesraSymbolLabel* title_;
    KesraTextLabel* subtitle_;
    KesraGlassButton* restore_;
    std::vector<HardwarePillButton*> modes_;
    QWidget* editor_;
    KesraTextLabel* liveLine_;
    KesraSymbolButton* apply_;
    FanCurveCanvasView* canvas_;
    QGridLayout* grid_;
    std::vector<CurveRowWidgets> rows_;
    KesraTextLabel* message_;
    std::optional<FanControlPresenter::Model> model_;
};

}  // namespace vexo
