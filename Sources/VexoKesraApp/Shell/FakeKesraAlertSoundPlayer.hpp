#pragma once

#include <string>
#include <vector>

#include "VexoKesraApp/Shell/KesraAlertSoundPlayer.hpp"

namespace vexo {

/// Records the name of every sound played, in order.
class FakeKesraAlertSoundPlayer final : public KesraAlertSoundPlayer {
public:
    void play(std::string_view systemSoundName) override { played.emplace_back(systemSoundName); }

    std::vector<std::string> played;
};

}  // namespace vexo
