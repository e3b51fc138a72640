#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/HUD/HUDPanel.hpp"

namespace vexo {

/// A panel that keeps what its controller set: layer, mouse handling, alpha, frame and
/// visibility, and each frame it was given. `fitting` is the view's natural size; `userMove`
/// moves it as a drag would.
class FakeHUDPanel final : public HUDPanel {
public:
    void setLayer(Layer newLayer, bool overFullScreen) override {
        layer = newLayer;
        visibleOverFullScreen = overFullScreen;
    }
    void setClickThrough(bool value) override { clickThrough = value; }
    void setMovableByBackground(bool value) override { movable = value; }
    double alpha() const override { return alphaValue; }
    void setAlpha(double value) override { alphaValue = value; }
    void animateAlpha(double value, std::chrono::milliseconds duration) override {
        alphaValue = value;
        animations.push_back({value, duration});
    }
    HUDGeometryCalculator::Size fittingSize() override { return fitting; }
    HUDGeometryCalculator::Rect frame() const override { return frameValue; }
    void setFrame(const HUDGeometryCalculator::Rect& value) override {
        frameValue = value;
        frames.push_back(value);
    }
    bool isVisible() const override { return visible; }
    void orderFront() override {
        visible = true;
        ++frontOrders;
    }
    void orderOut() override {
        visible = false;
        ++outOrders;
    }
    std::optional<std::string> screenName() const override { return screen; }

    /// The user drops the panel at `origin` (y-up).
    void userMove(double x, double y) {
        frameValue.x = x;
        frameValue.y = y;
        if (onMoved) onMoved();
    }

    struct Animation {
        double alpha;
        std::chrono::milliseconds duration;
    };

    Layer layer = Layer::floating;
    bool visibleOverFullScreen = false;
    bool clickThrough = false;
    bool movable = false;
    double alphaValue = 1;
    std::vector<Animation> animations;
    HUDGeometryCalculator::Size fitting{266, 300};
    HUDGeometryCalculator::Rect frameValue{0, 0, 266, 220};
    std::vector<HUDGeometryCalculator::Rect> frames;
    bool visible = false;
    int frontOrders = 0;
    int outOrders = 0;
    std::optional<std::string> screen;
};

}  // namespace vexo
