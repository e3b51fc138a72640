#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsPresenter.hpp"

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class AutomationRulesCard;
class KesraCapsuleBadge;
class KesraCheckBox;
class KesraRefreshScheduler;
class KesraSegmentedPicker;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;
class KesraValueSlider;

/// The Studio's "Alerts & Settings" page: sampling and units, lifecycle and hot keys, the LAN
/// web dashboard, the command-line tool, the automation rules, the alert thresholds and the
/// alert log with the history exports. It keeps no state of its own beyond the automation
/// card's editor: every control assigns the view model's settings or calls its commands.
class AlertsAndSettingsView : public QWidget {
public:
    explicit AlertsAndSettingsView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~AlertsAndSettingsView() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // Sampling and units, lifecycle and hot keys.
    KesraSymbolButton* presetButton(int index) const;
    KesraSegmentedPicker* unitPicker() const { return unitPicker_; }
    KesraCheckBox* lifecycleToggle(AlertsAndSettingsPresenter::Toggle toggle) const;
    KesraTextLabel* keyCap(int row) const;

    // LAN dashboard and command line.
    KesraSymbolLabel* lanTitle() const { return lanTitle_; }
    KesraSwitchToggle* lanToggle() const { return lanToggle_; }
    KesraCapsuleBadge* liveBadge() const { return liveBadge_; }
    KesraTextLabel* addressChip() const { return address_; }
    KesraSymbolButton* copyURLButton() const { return copyURL_; }
    KesraSymbolButton* prometheusButton() const { return prometheus_; }
    /// The QR code and its caption; shown while the server listens and a code was made.
    QWidget* qrBlock() const { return qrBlock_; }
    KesraSymbolButton* cliButton(int index) const;
    /// The tool's path as the command-line card last worked it out.
    const std::string& cliBinaryPath() const { return cliBinaryPath_; }

    AutomationRulesCard* automationCard() const { return automation_; }

    // Thresholds and the alert log.
    KesraCheckBox* notificationsCheck() const { return notifications_; }
    KesraCheckBox* soundCheck() const { return sound_; }
    KesraSwitchToggle* alertsSwitch() const { return alertsSwitch_; }
    KesraValueSlider* thresholdSlider(AlertsAndSettingsPresenter::Threshold threshold) const;
    KesraTextLabel* thresholdValue(AlertsAndSettingsPresenter::Threshold threshold) const;
    KesraSymbolButton* exportCSVButton() const { return exportCSV_; }
    KesraSymbolButton* exportJSONButton() const { return exportJSON_; }
    KesraSymbolButton* clearAlertsButton() const { return clearAlerts_; }
    KesraTextLabel* emptyLogText() const { return emptyLog_; }
    int alertRowCount() const { return shownAlerts_; }

    struct AlertRow;
    struct SliderCell;
    struct QRView;

private:
    void refresh();
    void copy(const std::string& text, const std::string& toast);

    KesraStudioViewModel& viewModel_;
    QScrollArea* scroll_;

    KesraSymbolLabel* samplingTitle_;
    KesraTextLabel* intervalCaption_;
    std::vector<KesraSymbolButton*> presets_;
    std::vector<double> presetValues_;
    KesraTextLabel* unitCaption_;
    KesraSegmentedPicker* unitPicker_;
    KesraSymbolLabel* lifecycleTitle_;
    std::vector<KesraCheckBox*> lifecycle_;
    KesraSymbolLabel* hotkeysTitle_;
    std::vector<KesraTextLabel*> keyCaps_;
    std::vector<KesraTextLabel*> hotkeyTexts_;

    KesraSymbolLabel* lanTitle_;
    KesraCapsuleBadge* liveBadge_;
    KesraTextLabel* lanDescription_;
    KesraSwitchToggle* lanToggle_;
    QWidget* addressPanel_;
    KesraTextLabel* address_;
    KesraSymbolButton* copyURL_;
    KesraSymbolButton* prometheus_;
    QWidget* qrBlock_;
    QRView* qr_;
    KesraTextLabel* qrCaption_;
    std::string qrAddress_;
    std::optional<QImage> qrImage_;

    KesraSymbolLabel* cliTitle_;
    KesraTextLabel* cliModes_;
    KesraTextLabel* cliDescription_;
    std::vector<KesraSymbolButton*> cliButtons_;
    std::string cliBinaryPath_;

    AutomationRulesCard* automation_;

    KesraSymbolLabel* thresholdsTitle_;
    KesraCheckBox* notifications_;
    KesraCheckBox* sound_;
    KesraSwitchToggle* alertsSwitch_;
    std::vector<SliderCell*> sliders_;

    KesraSymbolLabel* logTitle_;
    KesraSymbolButton* exportCSV_;
    KesraSymbolButton* exportJSON_;
    KesraSymbolButton* clearAlerts_;
    QWidget* emptyLogHolder_;
    KesraTextLabel* emptyLog_;
    QVBoxLayout* alertRows_;
    std::vector<AlertRow*> alerts_;
    int shownAlerts_ = 0;

    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
