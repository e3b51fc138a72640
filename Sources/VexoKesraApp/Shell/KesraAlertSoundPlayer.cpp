/*
 * Defines the sound player interface's virtual destructor out of line.
 */
#include "VexoKesraApp/Shell/KesraAlertSoundPlayer.hpp"

namespace vexo {

KesraAlertSoundPlayer::~KesraAlertSoundPlayer() = default;

}  // namespace vexo
