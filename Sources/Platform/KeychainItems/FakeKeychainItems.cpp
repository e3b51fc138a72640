/*
 * A test double that keeps each secret in the public `items` map under its (service, account)
 * pair. Whenever `failWith` holds a status, every call returns it first and leaves the map
 * unchanged.
 */
#include "Platform/KeychainItems/FakeKeychainItems.hpp"

namespace vexo::platform {

int FakeKeychainItems::addOrReplace(const std::string& service, const std::string& account,
                                    const std::vector<std::uint8_t>& secret) {
    if (failWith) return *failWith;
    // Assigning through the subscript creates the pair's entry or overwrites it, so a second store
    // replaces the first secret.
    items[{service, account}] = secret;
    return statusSuccess;
}

int FakeKeychainItems::copySecret(const std::string& service, const std::string& account,
                                  std::vector<std::uint8_t>& secret) {
    if (failWith) return *failWith;
    const auto found = items.find({service, account});
    if (found == items.end()) return statusItemNotFound;
    secret = found->second;
    return statusSuccess;
}

int FakeKeychainItems::remove(const std::string& service, const std::string& account) {
    if (failWith) return *failWith;
    // erase returns how many keys it removed; zero means the pair had no item.
    return items.erase({service, account}) > 0 ? statusSuccess : statusItemNotFound;
}

}  // namespace vexo::platform
