/*
 * Scripted hot-key service: registrations go into a map under increasing references unless their
 * combination was refused first. press finds the matching registrations and hands each hotKeyID to
 * the base class's deliver, which offers it to the installed handlers. All state sits under one
 * mutex.
 */
#include "VexoKit/System/FakeHotKeyService.hpp"

#include <vector>

namespace vexo::platform {

void FakeHotKeyService::refuse(std::uint32_t keyCode, std::uint32_t carbonModifiers) {
    std::lock_guard guard(lock_);
    refused_.emplace(keyCode, carbonModifiers);
}

std::optional<HotKeyService::HotKeyRef> FakeHotKeyService::registerHotKey(std::uint32_t keyCode,
                                                                          std::uint32_t carbonModifiers,
                                                                          HotKeyID hotKeyID,
                                                                          const std::string& description) {
    std::lock_guard guard(lock_);
    // Refusal is checked only at registration; refusing a combination that is already registered
    // leaves that registration in place.
    if (refused_.contains({keyCode, carbonModifiers})) return std::nullopt;
    // References start at 1 and only increase, so a removed one is never handed out again.
    const HotKeyRef ref = nextRef_++;
    registrations_.emplace(ref, Registration{keyCode, carbonModifiers, hotKeyID, description});
    return ref;
}

void FakeHotKeyService::unregisterHotKey(HotKeyRef hotKey) {
    std::lock_guard guard(lock_);
    registrations_.erase(hotKey);
}

std::map<HotKeyService::HotKeyRef, FakeHotKeyService::Registration> FakeHotKeyService::registrations() const {
    std::lock_guard guard(lock_);
    return registrations_;
}

bool FakeHotKeyService::press(std::uint32_t keyCode, std::uint32_t carbonModifiers) {
    // The IDs are gathered under lock_ and delivered after it is released, so a handler may
    // register or unregister without blocking on this lock.
    std::vector<HotKeyID> pressed;
    {
        std::lock_guard guard(lock_);
        for (const auto& [ref, registration] : registrations_) {
            if (registration.keyCode == keyCode && registration.carbonModifiers == carbonModifiers) {
                pressed.push_back(registration.hotKeyID);
            }
        }
    }
    bool handled = false;
    // deliver is called before the ||, so every matching registration is offered even after one
    // was handled; two registrations of one combination deliver twice.
    for (const auto& hotKeyID : pressed) handled = deliver(hotKeyID) || handled;
    return handled;
}

}  // namespace vexo::platform
