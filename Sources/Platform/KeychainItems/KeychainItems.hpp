#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexo::platform {

/// The user's store of generic-password items, each identified by a service and an account name.
/// Results are status codes with the keychain's meanings.
class KeychainItems {
public:
    static constexpr int statusSuccess = 0;
    /// No item matches.
    static constexpr int statusItemNotFound = -25300;
    /// No keychain is available (no secret service on the session bus).
    static constexpr int statusNotAvailable = -25291;
    /// The keychain is locked and can't be unlocked without the user.
    static constexpr int statusInteractionNotAllowed = -25308;
    /// The keychain service failed in another way.
    static constexpr int statusInternalComponent = -2070;

    virtual ~KeychainItems() = default;

    /// Stores `secret` in the item of the pair, creating it or replacing its secret in one step,
    /// so the pair never goes without an item on the way.
    virtual int addOrReplace(const std::string& service, const std::string& account,
                             const std::vector<std::uint8_t>& secret) = 0;
    /// Reads the secret of the pair into `secret`.
    virtual int copySecret(const std::string& service, const std::string& account,
                           std::vector<std::uint8_t>& secret) = 0;
    /// Deletes every item of the pair.
    virtual int remove(const std::string& service, const std::string& account) = 0;
};

}  // namespace vexo::platform
