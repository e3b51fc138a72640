#pragma once

#include <QStringList>

#include "VexoKesraApp/Views/KesraToggleButton.hpp"

namespace vexo {

/// A labelled check box: a small rounded box, filled with the tint and ticked while on, then the
/// title (faint while disabled, elided when given less than its width, or wrapped onto further
/// lines when so set).
class KesraCheckBox : public KesraToggleButton {
public:
    using KesraToggleButton::KesraToggleButton;

    /// The box's side and the gap before the title (14 and 6 unless set; 12 and 5 for the small
    /// form beside caption2 texts).
    void setBoxMetrics(double side, double spacing);
    /// Given less than its width, the title runs on to further lines as a wrapping label's does
    /// instead of being cut, and the check box asks for their height.
    void setWrapsTitle(bool wraps);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return wrapsTitle_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The title's lines in `width` (the whole widget's).
    QStringList titleLines(double width) const;

    double boxSide_ = 14;
    double spacing_ = 6;
    bool wrapsTitle_ = false;
};

}  // namespace vexo
