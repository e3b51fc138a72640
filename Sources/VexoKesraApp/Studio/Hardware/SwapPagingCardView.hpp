#pragma once

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/MemorySidePresenter.hpp"

namespace vexo {

class KesraBarMeterView;
class KesraTextLabel;

/// The content of the swap and paging card: the swap column (title, used / total, bar) taking
/// the width left by the page-in and page-out columns, 120 wide each, 18 apart.
class SwapPagingCardView : public QWidget {
public:
    explicit SwapPagingCardView(QWidget* parent = nullptr);
    void setModel(const MemorySidePresenter::SwapPaging& model);

    KesraTextLabel* swapValueLabel() const { return swapValue_; }
    KesraBarMeterView* swapBar() const { return swapBar_; }
    KesraTextLabel* pageInsLabel() const { return pageInsValue_; }
    KesraTextLabel* pageOutsLabel() const { return pageOutsValue_; }

private:
    KesraTextLabel* swapTitle_;
    KesraTextLabel* swapValue_;
    KesraBarMeterView* swapBar_;
    KesraTextLabel* pageInsTitle_;
    KesraTextLabel* pageInsValue_;
    KesraTextLabel* pageOutsTitle_;
    KesraTextLabel* pageOutsValue_;
};

}  // namespace vexo
