#pragma once

namespace vexo {

/// The credits account's health, in rising order of concern after `disconnected`.
enum class VexoCreditsHealthStatus { disconnected, healthy, warning, critical };

}  // namespace vexo
