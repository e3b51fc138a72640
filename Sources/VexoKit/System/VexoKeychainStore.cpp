/*
 * Keeps one text secret per service/account pair in a `platform::KeychainItems` store. Each
 * operation passes the pair straight to that store and checks only its status.
 */
#include "VexoKit/System/VexoKeychainStore.hpp"

#include <cstdint>
#include <vector>

#include "Platform/KeychainItems/LinuxKeychainItems.hpp"
#include "VexoKit/System/OSStatusError.hpp"
#include "VexoKit/Text/UTF8.hpp"

namespace vexo {

platform::KeychainItems& VexoKeychainStore::system() {
    return *platform::LinuxKeychainItems::shared();
}

void VexoKeychainStore::save(const std::string& secret, const std::string& service, const std::string& account,
                             platform::KeychainItems& keychain) {
    // The string's bytes are stored unchanged; the UTF-8 check happens only on `load`.
    const std::vector<std::uint8_t> bytes(secret.begin(), secret.end());
    const int status = keychain.addOrReplace(service, account, bytes);
    if (status != platform::KeychainItems::statusSuccess) throw OSStatusError(status);
}

std::optional<std::string> VexoKeychainStore::load(const std::string& service, const std::string& account,
                                                   platform::KeychainItems& keychain) {
    std::vector<std::uint8_t> bytes;
    // Any status other than success becomes none, so a missing item and a locked or refused
    // keychain look the same to the caller. Bytes that are not valid UTF-8 are likewise reported
    // as none.
    if (keychain.copySecret(service, account, bytes) != platform::KeychainItems::statusSuccess) return std::nullopt;
    std::string text(bytes.begin(), bytes.end());
    if (!UTF8::isValid(text)) return std::nullopt;
    return text;
}

void VexoKeychainStore::remove(const std::string& service, const std::string& account,
                               platform::KeychainItems& keychain) {
    (void)keychain.remove(service, account);
}

}  // namespace vexo
