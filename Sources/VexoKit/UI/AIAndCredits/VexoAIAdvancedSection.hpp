#pragma once

#include <vector>

#include <QWidget>

#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"

class QLabel;
class QLineEdit;

namespace vexo {

class VexoAIBusyGlassButton;
class VexoAIDisclosureCard;
class VexoAIUnifiedSettingsCard;

/// The card's last section, collapsed at first: the catalogue's status with "Update Model List",
/// and the endpoint and model of the configuration as plain fields, written as typed.
class VexoAIAdvancedSection : public QWidget {
public:
    explicit VexoAIAdvancedSection(VexoAIUnifiedSettingsCard& card, QWidget* parent = nullptr);

    void refresh(const std::vector<VexoUnifiedModelRowItem>& rows);

    VexoAIDisclosureCard* disclosure() const { return disclosure_; }
    QLabel* statusLabel() const { return status_; }
    VexoAIBusyGlassButton* updateButton() const { return update_; }
    QLineEdit* endpointField() const { return endpoint_; }
    QLineEdit* modelField() const { return model_; }

private:
    VexoAIUnifiedSettingsCard& card_;
    VexoAIDisclosureCard* disclosure_;
    QLabel* status_;
    VexoAIBusyGlassButton* update_;
    QLabel* heading_;
    QLabel* endpointLabel_;
    QLabel* modelLabel_;
    QLineEdit* endpoint_;
    QLineEdit* model_;
};

}  // namespace vexo
