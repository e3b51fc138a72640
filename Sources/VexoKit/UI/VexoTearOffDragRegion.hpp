#pragma once

#include <functional>

#include <QWidget>

#include "VexoKit/UI/VexoScreenCoordinates.hpp"

namespace vexo {

/// A region that reports when a drag started on it leaves its window, and where it is dropped
/// outside: the gesture for tearing content off into a panel of its own. An open hand shows over
/// it; a drag that strays 8 points or more from the press shows a closed hand and from then on
/// tells each crossing of the window's frame grown by 4 points (true: outside). A release outside
/// reports the return to false, then the drop location (screen coordinates, y up). The press never
/// reaches the window behind it. The haptic feedback of other platforms has no counterpart here.
class VexoTearOffDragRegion : public QWidget {
public:
    VexoTearOffDragRegion(std::function<void(bool outside)> onTearOffStateChanged,
                          std::function<void(const VexoScreenPoint& location)> onTearOffDropped,
                          QWidget* parent = nullptr);
    ~VexoTearOffDragRegion() override;

    /// Replaces both callbacks (the region's owner hands in its current ones on every update).
    void setCallbacks(std::function<void(bool outside)> onTearOffStateChanged,
                      std::function<void(const VexoScreenPoint& location)> onTearOffDropped);

    bool isTracking() const { return isTracking_; }
    bool isOutsideHost() const { return isOutsideHost_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void cleanup();

    std::function<void(bool)> onTearOffStateChanged_;
    std::function<void(const VexoScreenPoint&)> onTearOffDropped_;
    bool isTracking_ = false;
    bool isOutsideHost_ = false;
    VexoScreenPoint startScreenPoint_{};
    bool pushedCursor_ = false;
};

}  // namespace vexo
