/*
 * Declares the six HUD layouts, the EnumTraits table pairing each layout with its string name, and
 * the two title lookups.
 */
#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The HUD's layout.
enum class HUDLayoutMode { compactCard, horizontalPill, verticalStrip, proTelemetry, topBar, notchIsland };

template <>
struct EnumTraits<HUDLayoutMode> {
    // Lists all six cases in declaration order, each named exactly as its enumerator is spelled.
    static constexpr std::array cases{
        EnumCase<HUDLayoutMode>{HUDLayoutMode::compactCard, "compactCard"},
        EnumCase<HUDLayoutMode>{HUDLayoutMode::horizontalPill, "horizontalPill"},
        EnumCase<HUDLayoutMode>{HUDLayoutMode::verticalStrip, "verticalStrip"},
        EnumCase<HUDLayoutMode>{HUDLayoutMode::proTelemetry, "proTelemetry"},
        EnumCase<HUDLayoutMode>{HUDLayoutMode::topBar, "topBar"},
        EnumCase<HUDLayoutMode>{HUDLayoutMode::notchIsland, "notchIsland"},
    };
};

// Each title lookup is one switch per language, with an empty title for unknown values.
std::string_view titleEN(HUDLayoutMode value);
std::string_view titleTR(HUDLayoutMode value);

}  // namespace vexo
