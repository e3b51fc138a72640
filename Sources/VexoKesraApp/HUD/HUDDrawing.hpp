#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include <QRectF>

class QPainter;

namespace vexo {

/// A picture a HUD node draws into a rectangle, with what it is drawn from when that is known. Two
/// drawings made by the same paint function from equal inputs draw the same pixels in the same
/// rectangle, so a HUD that lays out a new sample repaints only where a drawing differs. A drawing
/// made from a bare function is never the same as another: it is drawn again every time.
class HUDDrawing {
public:
    template <class Inputs>
    using PaintFunction = void (*)(QPainter&, const QRectF&, const Inputs&);

    HUDDrawing() = default;
    /// A drawing whose inputs are unknown.
    template <class Paint>
        requires std::invocable<const Paint&, QPainter&, const QRectF&> && (!std::same_as<std::decay_t<Paint>, HUDDrawing>)
    HUDDrawing(Paint paint) : picture_(std::make_shared<const Opaque<Paint>>(std::move(paint))) {}

    /// A drawing of `inputs` by `paint`; `Inputs` compares with `==`.
    template <class Inputs>
    static HUDDrawing of(Inputs inputs, PaintFunction<Inputs> paint) {
        HUDDrawing drawing;
        drawing.picture_ = std::make_shared<const Known<Inputs>>(std::move(inputs), paint);
        return drawing;
    }

    explicit operator bool() const { return picture_ != nullptr; }
    void operator()(QPainter& painter, const QRectF& rect) const {
        if (picture_) picture_->paint(painter, rect);
    }
    /// Both draw the same pixels in the same rectangle: made by one paint function from equal
    /// inputs, or both empty.
    bool isSame(const HUDDrawing& other) const {
        if (!picture_ || !other.picture_) return !picture_ && !other.picture_;
        return picture_ == other.picture_ || picture_->isSame(*other.picture_);
    }

private:
    struct Picture {
        virtual ~Picture() = default;
        virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
        virtual bool isSame(const Picture& other) const = 0;
    };

    template <class Paint>
    struct Opaque final : Picture {
        explicit Opaque(Paint paintFunction) : function(std::move(paintFunction)) {}
        void paint(QPainter& painter, const QRectF& rect) const override { function(painter, rect); }
        bool isSame(const Picture&) const override { return false; }
        Paint function;
    };

    template <class Inputs>
    struct Known final : Picture {
        Known(Inputs values, PaintFunction<Inputs> paintFunction) : inputs(std::move(values)), function(paintFunction) {}
        void paint(QPainter& painter, const QRectF& rect) const override { function(painter, rect, inputs); }
        bool isSame(const Picture& other) const override {
            const auto* known = dynamic_cast<const Known*>(&other);
            return known != nullptr && known->function == function && known->inputs == inputs;
        }
        Inputs inputs;
        PaintFunction<Inputs> function;
    };

    std::shared_ptr<const Picture> picture_;
};

}  // namespace vexo
