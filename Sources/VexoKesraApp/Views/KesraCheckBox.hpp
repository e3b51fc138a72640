#pragma once

#include "VexoKesraApp/Views/KesraToggleButton.hpp"

namespace vexo {

/// A labelled check box: a small rounded box, filled with the tint and ticked while on, then the
/// title (faint while disabled, elided when given less than its width).
class KesraCheckBox : public KesraToggleButton {
public:
    using KesraToggleButton::KesraToggleButton;

    /// The box's side and the gap before the title (14 and 6 unless set; 12 and 5 for the small
    /// form beside caption2 texts).
    void setBoxMetrics(double side, double spacing);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double boxSide_ = 14;
    double spacing_ = 6;
};

}  // namespace vexo
