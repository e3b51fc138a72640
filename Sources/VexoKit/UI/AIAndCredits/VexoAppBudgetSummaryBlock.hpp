#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryPresenter.hpp"

class QVBoxLayout;

namespace vexo {

/// The read-only spending summary of one application: title and badge, today's and this month's
/// spending against the caps with a bar each, or the no-cap sentence, then the budget warnings.
/// Hosts hand in new inputs whenever the account store changes; the block keeps nothing else.
class VexoAppBudgetSummaryBlock : public QWidget {
public:
    VexoAppBudgetSummaryBlock(const std::string& appName, const std::optional<VexoAppBudgetStatus>& budget,
                              const std::vector<VexoBudgetWarning>& warnings, VexoLanguage language,
                              QWidget* parent = nullptr);

    /// Rebuilds the content when what it shows changed.
    void setInputs(const std::string& appName, const std::optional<VexoAppBudgetStatus>& budget,
                   const std::vector<VexoBudgetWarning>& warnings, VexoLanguage language);
    const VexoAppBudgetSummaryPresenter::Model& model() const { return model_; }

private:
    void rebuild();

    VexoAppBudgetSummaryPresenter::Model model_;
    bool built_ = false;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

}  // namespace vexo
