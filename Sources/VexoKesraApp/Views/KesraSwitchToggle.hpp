#pragma once

#include "VexoKesraApp/Views/KesraToggleButton.hpp"

namespace vexo {

/// A labelled on/off switch: the title, then a capsule track with a round knob, tinted when on.
class KesraSwitchToggle : public KesraToggleButton {
public:
    static constexpr int kTrackWidth = 28;
    static constexpr int kTrackHeight = 16;
    static constexpr int kSpacing = 6;

    using KesraToggleButton::KesraToggleButton;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vexo
