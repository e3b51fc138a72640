#include "VexoKit/Design/VexoPressAnimation.hpp"

#include <algorithm>
#include <cmath>

namespace vexo {

void VexoPressAnimation::setTarget(double target, TimePoint now) {
    from_ = value(now);
    to_ = target;
    start_ = now;
}

double VexoPressAnimation::value(TimePoint now) const {
    if (duration_.count() <= 0) return to_;
    const double progress = std::chrono::duration<double>(now - start_).count() / duration_.count();
    if (!(progress < 1.0)) return to_;
    return from_ + (to_ - from_) * easeOut(std::max(progress, 0.0));
}

bool VexoPressAnimation::isRunning(TimePoint now) const {
    return from_ != to_ && now - start_ < duration_;
}

double VexoPressAnimation::easeOut(double progress) {
    if (!(progress > 0)) return 0;
    if (progress >= 1) return 1;
    // x(s) = 3(1-s)^2 s·0 + 3(1-s) s^2·0.58 + s^3, y(s) = 3(1-s) s^2 + s^3 with control points
    // (0, 0) and (0.58, 1): solve x(s) = progress for s by bisection, then take y(s).
    constexpr double x1 = 0.0, x2 = 0.58, y1 = 0.0, y2 = 1.0;
    auto bezier = [](double s, double a, double b) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = progress;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bezier(s, x1, x2) < progress) lo = s; else hi = s;
    }
    return bezier(s, y1, y2);
}

}  // namespace vexo
