#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "VexoKit/System/HotKeyService.hpp"

namespace vexo::platform {

/// A scripted hot-key service: refuses the combinations it is told to, records the others and
/// delivers presses on the calling thread.
class FakeHotKeyService final : public HotKeyService {
public:
    struct Registration {
        std::uint32_t keyCode = 0;
        std::uint32_t carbonModifiers = 0;
        HotKeyID hotKeyID;
        std::string description;
        bool operator==(const Registration&) const = default;
    };

    void refuse(std::uint32_t keyCode, std::uint32_t carbonModifiers);

    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers, HotKeyID hotKeyID,
                                            const std::string& description) override;
    void unregisterHotKey(HotKeyRef hotKey) override;

    /// The combinations registered now, by reference.
    std::map<HotKeyRef, Registration> registrations() const;
    /// The user presses the combination: each registration of it is delivered; true if a handler
    /// took one.
    bool press(std::uint32_t keyCode, std::uint32_t carbonModifiers);
    /// A press of a hot key registered by other code.
    bool deliverForeign(HotKeyID hotKeyID) { return deliver(hotKeyID); }

private:
    mutable std::mutex lock_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> refused_;
    std::map<HotKeyRef, Registration> registrations_;
    HotKeyRef nextRef_ = 1;
};

}  // namespace vexo::platform
