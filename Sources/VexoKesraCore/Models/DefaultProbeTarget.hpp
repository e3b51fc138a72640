#pragma once

#include <string_view>

namespace vexo {

/// The one default latency-probe target: a public DNS resolver's IPv4 address.
/// Shared by the network-monitor settings, the latency reader and its placeholder,
/// and the sampling presets. Tests never connect to it; they probe 127.0.0.1.
inline constexpr std::string_view defaultProbeTarget = "1.1.1.1";

}  // namespace vexo
