#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The small card a suite application offers the others: titles, value texts, an optional
/// progress, an icon and a tone. One per application.
struct VexoLiveActivityTile {
    enum class Tone { neutral, active, success, warning, danger };

    VexoSuiteApp app{};
    Date timestamp;
    std::int32_t senderPID = 0;
    std::string titleEN;
    std::string titleTR;
    std::string primaryMetric;
    std::optional<std::string> secondaryMetric;
    /// 0...1 when built; kept as written when read.
    std::optional<double> progress;
    std::string symbolName;
    Tone tone = Tone::neutral;
    /// Higher comes first.
    std::int64_t priority = 0;

    /// Builds a tile with `progress` limited to 0...1 (not a number gives 0) and, without a
    /// symbol name, the application's own.
    static VexoLiveActivityTile make(VexoSuiteApp app, Date timestamp, std::int32_t senderPID, std::string titleEN,
                                     std::string titleTR, std::string primaryMetric,
                                     std::optional<std::string> secondaryMetric, std::optional<double> progress,
                                     std::optional<std::string> symbolName, Tone tone, std::int64_t priority);

    /// The application's display name.
    std::string_view id() const { return rawValue(app); }
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoLiveActivityTile&) const = default;
};

template <>
struct EnumTraits<VexoLiveActivityTile::Tone> {
    using Tone = VexoLiveActivityTile::Tone;
    static constexpr std::array cases{
        EnumCase<Tone>{Tone::neutral, "neutral"}, EnumCase<Tone>{Tone::active, "active"},
        EnumCase<Tone>{Tone::success, "success"}, EnumCase<Tone>{Tone::warning, "warning"},
        EnumCase<Tone>{Tone::danger, "danger"},
    };
};

/// `id` is not written; absent optionals are left out.
template <>
struct JSONCoder<VexoLiveActivityTile> {
    static Json encode(const VexoLiveActivityTile& value);
    static VexoLiveActivityTile decode(const Json& json);
};

}  // namespace vexo
