#pragma once

#include <memory>

#include "Platform/KeychainItems/KeychainItems.hpp"

namespace vexo::platform {

/// The Secret Service of the session bus (GNOME Keyring, KWallet…) through libsecret. Items
/// carry the attributes "service" and "account" under the schema "com.morvane.GenericPassword",
/// live in the default collection and are labelled with the service name. Secrets cross the bus
/// in an encrypted session. Without a Secret Service every call reports statusNotAvailable.
class LinuxKeychainItems : public KeychainItems {
public:
    static std::shared_ptr<LinuxKeychainItems> shared();

    int addOrReplace(const std::string& service, const std::string& account,
                     const std::vector<std::uint8_t>& secret) override;
    int copySecret(const std::string& service, const std::string& account, std::vector<std::uint8_t>& secret) override;
    int remove(const std::string& service, const std::string& account) override;
};

}  // namespace vexo::platform
