#pragma once

#include <functional>

#include <QAbstractButton>

#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPillPresenter.hpp"

namespace vexo {

/// The one-line virtual-memory indicator for window headers: a capsule with a pressure dot, the
/// source symbol and "VM: <sources>", coloured by pressure and VexoMemra's expansion. A click
/// runs `onTap`, or without one brings VexoMemra to the front or starts it (silently nothing
/// when it is neither running nor installed). Hosts keep it at its size hint and hand it each
/// new summary and language.
class VexoVirtualMemoryHeaderPill : public QAbstractButton {
public:
    VexoVirtualMemoryHeaderPill(const VexoVirtualMemorySummary& summary, VexoLanguage language,
                                std::function<void()> onTap = {},
                                VexoSuiteSiblings siblings = VexoSuiteSiblings::system(), QWidget* parent = nullptr);

    /// Redraws with the new figures (and resizes when the title's width changed).
    void setSummary(const VexoVirtualMemorySummary& summary);
    void setLanguage(VexoLanguage language);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

    const VexoVirtualMemorySummary& summary() const { return summary_; }
    VexoLanguage language() const { return language_; }
    const VexoVirtualMemoryHeaderPillPresenter::Model& model() const { return model_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void tapped();

    VexoVirtualMemorySummary summary_;
    VexoLanguage language_;
    std::function<void()> onTap_;
    VexoSuiteSiblings siblings_;
    VexoVirtualMemoryHeaderPillPresenter::Model model_;
};

}  // namespace vexo
