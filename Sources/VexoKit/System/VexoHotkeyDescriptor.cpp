/*
 * Codes a hot-key descriptor as JSON with two required numbers and hashes it for use as an
 * unordered key.
 */
#include "VexoKit/System/VexoHotkeyDescriptor.hpp"

namespace vexo {

Json JSONCoder<VexoHotkeyDescriptor>::encode(const VexoHotkeyDescriptor& value) {
    return JSONObjectWriter().field("keyCode", value.keyCode).field("carbonModifiers", value.carbonModifiers).take();
}

VexoHotkeyDescriptor JSONCoder<VexoHotkeyDescriptor>::decode(const Json& json) {
    const JSONObjectReader reader(json);
    return VexoHotkeyDescriptor{
        .keyCode = reader.required<std::uint32_t>("keyCode"),
        .carbonModifiers = reader.required<std::uint32_t>("carbonModifiers"),
    };
}

}  // namespace vexo

std::size_t std::hash<vexo::VexoHotkeyDescriptor>::operator()(const vexo::VexoHotkeyDescriptor& value) const noexcept {
    std::size_t seed = std::hash<std::uint32_t>{}(value.keyCode);
    // This is a hash-combine step. The seed is shifted both ways and mixed in, so the result
    // depends on order: {4, 0x100} and {0x100, 4} usually hash differently.
    seed ^= std::hash<std::uint32_t>{}(value.carbonModifiers) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}
