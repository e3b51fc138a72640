#pragma once

#include <QAbstractButton>

#include "VexoKit/UI/Panels/VexoSuiteQuickActionsPresenter.hpp"

namespace vexo {

/// One chip of the quick-actions strip: a capsule in the chip's tint with its symbol and title,
/// the help text as tooltip, no pressed look of its own.
class VexoSuiteActionChip : public QAbstractButton {
public:
    VexoSuiteActionChip(const VexoSuiteQuickActionsPresenter::Chip& chip,
                        const VexoSuiteQuickActionsPresenter::Metrics& metrics, QWidget* parent = nullptr);

    const VexoSuiteQuickActionsPresenter::Chip& chip() const { return chip_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    VexoSuiteQuickActionsPresenter::Chip chip_;
    VexoSuiteQuickActionsPresenter::Metrics metrics_;
};

}  // namespace vexo
