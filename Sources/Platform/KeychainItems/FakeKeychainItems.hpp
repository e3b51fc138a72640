#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/KeychainItems/KeychainItems.hpp"

namespace vexo::platform {

/// An in-memory keychain for tests. A status in `failWith` is answered by every call instead.
class FakeKeychainItems : public KeychainItems {
public:
    int addOrReplace(const std::string& service, const std::string& account,
                     const std::vector<std::uint8_t>& secret) override;
    int copySecret(const std::string& service, const std::string& account, std::vector<std::uint8_t>& secret) override;
    int remove(const std::string& service, const std::string& account) override;

    std::map<std::pair<std::string, std::string>, std::vector<std::uint8_t>> items;
    std::optional<int> failWith;
};

}  // namespace vexo::platform
