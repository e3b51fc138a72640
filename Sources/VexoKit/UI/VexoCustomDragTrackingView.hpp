#pragma once

namespace vexo {

/// A widget that tracks mouse drags itself inherits this marker as well: a draggable floating
/// panel leaves presses on it, or on anything inside it, alone.
class VexoCustomDragTrackingView {
public:
    virtual ~VexoCustomDragTrackingView() = default;
};

}  // namespace vexo
