#pragma once

#include <optional>
#include <string>

#include "Platform/KeychainItems/KeychainItems.hpp"

namespace vexo {

/// Small text secrets in the user's keychain (the session's Secret Service): one generic-password
/// item per pair of service and account, holding the secret's UTF-8 bytes. Without a keychain
/// nothing is kept anywhere else. Every operation takes the keychain to use; by default it is
/// the session's own. No state of its own: safe on any thread.
struct VexoKeychainStore {
    /// Stores `secret`, replacing the secret of an earlier item of the same pair in one step (the
    /// earlier secret stays until the new one is stored). Throws OSStatusError with the
    /// keychain's status when it can't be stored.
    static void save(const std::string& secret, const std::string& service, const std::string& account,
                     platform::KeychainItems& keychain = system());

    /// The stored secret; absent when there is none, it is not UTF-8 text or the keychain can't be
    /// read (missing, locked, refused).
    static std::optional<std::string> load(const std::string& service, const std::string& account,
                                           platform::KeychainItems& keychain = system());

    /// Deletes the item of the pair if there is one; reports nothing.
    static void remove(const std::string& service, const std::string& account,
                       platform::KeychainItems& keychain = system());

    /// The session's keychain.
    static platform::KeychainItems& system();
};

}  // namespace vexo
