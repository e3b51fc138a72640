#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QImage>

namespace vexo::shots {

/// One picture of the screenshot program: a name that is also its file's path below the output
/// folder (without ".png"), e.g. "studio/overview-laptop-en", and how to draw it.
struct Shot {
    std::string name;
    std::function<QImage()> render;
};

class ShotList {
public:
    void add(std::string name, std::function<QImage()> render) {
        shots_.push_back({std::move(name), std::move(render)});
    }
    const std::vector<Shot>& shots() const { return shots_; }

private:
    std::vector<Shot> shots_;
};

/// Every group of shots the program was linked with, in no particular order.
std::vector<std::function<void(ShotList&)>>& shotGroups();

/// Registers a group of shots at start-up. Each surface's file declares one:
///     const vexo::shots::ShotGroup overviewShots([](vexo::shots::ShotList& shots) { shots.add(...); });
struct ShotGroup {
    explicit ShotGroup(std::function<void(ShotList&)> registerShots) {
        shotGroups().push_back(std::move(registerShots));
    }
};

}  // namespace vexo::shots
