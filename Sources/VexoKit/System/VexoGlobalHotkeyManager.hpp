#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "VexoKit/System/HotKeyService.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/System/VexoHotkeyDescriptor.hpp"

namespace vexo {

/// System-wide keyboard shortcuts whose actions run on the main queue. Each registration gets the
/// next id (1, 2, …), also one the system refuses; ids are never reused, not even after
/// `unregisterAll()`. Use it on the main thread; one manager per process (every manager's keys
/// carry the same signature, "VEXO").
class VexoGlobalHotkeyManager {
public:
    using Action = std::function<void()>;

    /// The four-character code "VEXO".
    static constexpr std::uint32_t signature = 0x5645584F;

    /// Installs the press handler on `service` at once.
    explicit VexoGlobalHotkeyManager(std::shared_ptr<MainQueue> mainQueue,
                                     std::shared_ptr<platform::HotKeyService> service = platform::HotKeyService::system());
    /// Removes the handler and every registration.
    ~VexoGlobalHotkeyManager();
    VexoGlobalHotkeyManager(const VexoGlobalHotkeyManager&) = delete;
    VexoGlobalHotkeyManager& operator=(const VexoGlobalHotkeyManager&) = delete;

    /// The new id, or none when the system refuses the combination (or every id has been used).
    /// `description` names what the keys do where the desktop lists the shortcuts it grants.
    std::optional<std::uint32_t> registerHotkey(const VexoHotkeyDescriptor& descriptor, Action action,
                                                const std::string& description = {});
    /// Removes one registration; an id this manager doesn't hold changes nothing.
    void unregister(std::uint32_t id);
    /// Removes every registration; ids go on where they were.
    void unregisterAll();

private:
    using Handlers = std::map<std::uint32_t, Action>;

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<platform::HotKeyService> service_;
    std::uint32_t nextID_ = 1;
    std::map<std::uint32_t, platform::HotKeyService::HotKeyRef> hotKeyRefs_;
    /// Read by the jobs the press handler posts, on the main thread, for as long as the manager lives.
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
    platform::HotKeyService::HandlerRef eventHandlerRef_ = 0;
};

}  // namespace vexo
