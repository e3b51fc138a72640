#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The gateway's answer to the start of a device sign-in ("/v1/device/code"); all six members
/// are required.
struct VexoDeviceSignInStart {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURI;
    std::string verificationURIComplete;
    std::int64_t expiresIn = 0;
    std::int64_t interval = 0;

    bool operator==(const VexoDeviceSignInStart&) const = default;
};

template <>
struct JSONCoder<VexoDeviceSignInStart> {
    static Json encode(const VexoDeviceSignInStart& value);
    static VexoDeviceSignInStart decode(const Json& json);
};

}  // namespace vexo
