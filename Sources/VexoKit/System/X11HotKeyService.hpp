#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "VexoKit/System/HotKeyService.hpp"

namespace vexo::platform {

/// Hot keys as passive key grabs on the X root window, through a connection and a thread of its
/// own. Each combination is grabbed also with Caps Lock and Num Lock on, so the locks don't
/// disable it. The key is taken by position (the Mac's key codes are position-based): the X key
/// code of an evdev server, the Linux input code + 8. A combination another X client holds is
/// refused, as is one this service holds already. A combination held down counts as one press,
/// however often the server repeats the key.
class X11HotKeyService final : public HotKeyService {
public:
    /// Connects to `display`; without one, or when the connection fails, every registration is
    /// refused.
    explicit X11HotKeyService(const std::optional<std::string>& display);
    ~X11HotKeyService() override;
    X11HotKeyService(const X11HotKeyService&) = delete;
    X11HotKeyService& operator=(const X11HotKeyService&) = delete;

    bool isConnected() const { return connection_ != nullptr; }

    /// An X server keeps no descriptions: `description` goes unused.
    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers, HotKeyID hotKeyID,
                                            const std::string& description) override;
    void unregisterHotKey(HotKeyRef hotKey) override;

    /// The X key code at the Mac key's position, or none for a key without a counterpart.
    static std::optional<std::uint8_t> keycodeFor(std::uint32_t macKeyCode);
    /// The X modifier mask: Command → Control, Option → Alt (Mod1), Control → Super (Mod4),
    /// Shift → Shift.
    static std::uint16_t modifiersFor(std::uint32_t carbonModifiers);

private:
    class Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace vexo::platform
