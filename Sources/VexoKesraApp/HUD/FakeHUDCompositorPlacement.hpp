#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKesraApp/HUD/HUDCompositorPlacement.hpp"

namespace vexo {

/// A compositor that records every placement asked for and answers from a script: the first
/// `notShownFor` requests find no window, then each is answered with `answer`. It gives windows
/// at least `minimumSize`.
class FakeHUDCompositorPlacement final : public HUDCompositorPlacement {
public:
    struct Request {
        std::uint32_t window;
        QRect rect;
    };

    Result place(std::uint32_t window, const QRect& rect) override {
        requests.push_back({window, rect});
        if (notShownFor > 0) {
            --notShownFor;
            return Result::notShown;
        }
        return answer;
    }
    void gaveUp(std::uint32_t window) override { givenUp.push_back(window); }
    void keepUnfocused(const std::string& title) override { unfocusedTitles.push_back(title); }
    std::vector<QRect> usableAreas() override { return areas; }
    QSize minimumWindowSize() const override { return minimumSize; }

    int notShownFor = 0;
    Result answer = Result::placed;
    std::vector<Request> requests;
    std::vector<std::uint32_t> givenUp;
    std::vector<std::string> unfocusedTitles;
    std::vector<QRect> areas;
    QSize minimumSize;
};

}  // namespace vexo
