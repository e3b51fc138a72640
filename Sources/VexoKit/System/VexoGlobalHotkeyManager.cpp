#include "VexoKit/System/VexoGlobalHotkeyManager.hpp"

#include <utility>

namespace vexo {

VexoGlobalHotkeyManager::VexoGlobalHotkeyManager(std::shared_ptr<MainQueue> mainQueue,
                                                 std::shared_ptr<platform::HotKeyService> service)
    : mainQueue_(std::move(mainQueue)), service_(std::move(service)) {
    // Runs on the service's thread: it reads none of the tables, it only schedules the lookup
    // of the action on the main queue. Presses of other code's hot keys are declined.
    std::weak_ptr<Handlers> handlers = handlers_;
    std::weak_ptr<MainQueue> queue = mainQueue_;
    eventHandlerRef_ = service_->installHandler([handlers, queue](platform::HotKeyService::HotKeyID hotKeyID) {
        if (hotKeyID.signature != signature) return false;
        if (const auto target = queue.lock()) {
            target->post([handlers, id = hotKeyID.id] {
                const auto table = handlers.lock();
                if (!table) return;
                const auto found = table->find(id);
                if (found == table->end() || !found->second) return;
                const Action action = found->second;  // the action may unregister itself
                action();
            });
        }
        return true;
    });
}

VexoGlobalHotkeyManager::~VexoGlobalHotkeyManager() {
    service_->removeHandler(eventHandlerRef_);
    unregisterAll();
}

std::optional<std::uint32_t> VexoGlobalHotkeyManager::registerHotkey(const VexoHotkeyDescriptor& descriptor,
                                                                     Action action,
                                                                     const std::string& description) {
    // The id is used up before the system is asked; after the last id (the counter wrapped to 0)
    // nothing more is registered.
    const std::uint32_t id = nextID_;
    if (id == 0) return std::nullopt;
    ++nextID_;
    const auto ref = service_->registerHotKey(descriptor.keyCode, descriptor.carbonModifiers, {signature, id}, description);
    if (!ref) return std::nullopt;
    hotKeyRefs_[id] = *ref;
    (*handlers_)[id] = std::move(action);
    return id;
}

void VexoGlobalHotkeyManager::unregister(std::uint32_t id) {
    if (const auto found = hotKeyRefs_.find(id); found != hotKeyRefs_.end()) {
        service_->unregisterHotKey(found->second);
        hotKeyRefs_.erase(found);
    }
    handlers_->erase(id);
}

void VexoGlobalHotkeyManager::unregisterAll() {
    for (const auto& [id, ref] : hotKeyRefs_) service_->unregisterHotKey(ref);
    hotKeyRefs_.clear();
    handlers_->clear();
}

}  // namespace vexo
