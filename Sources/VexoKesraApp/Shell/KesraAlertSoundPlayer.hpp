#pragma once

#include <string_view>

namespace vexo {

/// Plays one of the named system sounds of the alerts ("Basso", "Glass") once, without waiting.
/// A name the desktop's sound theme lacks plays nothing.
class KesraAlertSoundPlayer {
public:
    virtual ~KesraAlertSoundPlayer();
    virtual void play(std::string_view systemSoundName) = 0;
};

}  // namespace vexo
